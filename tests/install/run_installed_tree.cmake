# Installs the build into a scratch prefix and plays a scenario with the installed program,
# started from an unrelated folder. Nothing else is copied: what the installed game needs must
# come with the install. Then the installed data is taken away, to show that it was that copy
# the game read (and not the checkout it was built from).
#
# Expects BUILD_DIR (the build tree), WORK (a scratch folder it may wipe) and SCRIPT (the scenario).

function(fail what)
  message(FATAL_ERROR "installed tree: ${what}")
endfunction()

# Runs `cmake --install` into PREFIX (with DESTDIR when given); fails the test on an error.
function(install_into prefix destdir)
  if(destdir)
    set(env ${CMAKE_COMMAND} -E env DESTDIR=${destdir})
  endif()
  execute_process(COMMAND ${env} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("cmake --install --prefix ${prefix} failed (${rc}):\n${out}${err}")
  endif()
endfunction()

# The value of KEY in the desktop entry at FILE, into OUT.
function(desktop_value file key out)
  file(STRINGS ${file} lines REGEX "^${key}=")
  list(LENGTH lines n)
  if(NOT n EQUAL 1)
    fail("${file} has ${n} ${key}= lines")
  endif()
  string(REGEX REPLACE "^${key}=" "" value "${lines}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# FILE must be a PNG of SIZE x SIZE pixels.
function(expect_png file size)
  if(NOT EXISTS ${file})
    fail("no icon at ${file}")
  endif()
  file(READ ${file} head LIMIT 24 HEX)
  # The signature, then the header chunk's width and height (big-endian).
  if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452")
    fail("${file} is not a PNG")
  endif()
  string(SUBSTRING ${head} 32 8 w)
  string(SUBSTRING ${head} 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL size OR NOT h EQUAL size)
    fail("${file} is ${w}x${h}, not ${size}x${size}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
install_into(${prefix} "")

set(game ${prefix}/bin/scratch_game)
set(data ${prefix}/share/scratch-game/data)
set(icon ${prefix}/share/icons/hicolor/256x256/apps/scratch-game.png)
set(entry ${prefix}/share/applications/scratch-game.desktop)
foreach(f ${game} ${data}/records/lottery.json ${data}/lang/language.xml ${data}/settings.json ${entry})
  if(NOT EXISTS ${f})
    fail("${f} was not installed")
  endif()
endforeach()
expect_png(${icon} 256)

# The desktop menu starts what Exec names and shows what Icon names.
desktop_value(${entry} Exec exec)
desktop_value(${entry} Icon icon_value)
if(NOT prefix MATCHES "[ \t\"'\\><~|&;$*?#()`%]" AND NOT exec STREQUAL game)
  fail("the desktop entry starts \"${exec}\", not ${game}")
endif()
if(NOT icon_value STREQUAL icon)
  fail("the desktop entry shows \"${icon_value}\", not ${icon}")
endif()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out OR err)
    fail("desktop-file-validate ${entry}:\n${out}${err}")
  endif()
endif()

# A staged install for another prefix (as a package build does) names the final paths, quoted
# where the desktop's command line needs it, and stages every file below DESTDIR.
install_into("/opt/Scratch Game" ${WORK}/stage)
set(staged "${WORK}/stage/opt/Scratch Game")
foreach(f bin/scratch_game share/scratch-game/data/records/lottery.json share/icons/hicolor/256x256/apps/scratch-game.png)
  if(NOT EXISTS "${staged}/${f}")
    fail("the staged install lacks ${staged}/${f}")
  endif()
endforeach()
desktop_value("${staged}/share/applications/scratch-game.desktop" Exec exec)
desktop_value("${staged}/share/applications/scratch-game.desktop" Icon icon_value)
if(NOT exec STREQUAL "\"/opt/Scratch Game/bin/scratch_game\"")
  fail("the staged desktop entry starts ${exec}")
endif()
if(NOT icon_value STREQUAL "/opt/Scratch Game/share/icons/hicolor/256x256/apps/scratch-game.png")
  fail("the staged desktop entry shows ${icon_value}")
endif()

# Played from a folder that has nothing to do with the build or the checkout.
set(elsewhere ${WORK}/elsewhere)
file(MAKE_DIRECTORY ${elsewhere})
execute_process(COMMAND ${game} --headless --data-dir ${WORK}/save --seed 1 --script ${SCRIPT}
  WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the installed game did not play ${SCRIPT} (exit ${rc}):\n${out}${err}")
endif()

# Without its installed data the game must not start, and must say where it looked.
file(RENAME ${data} ${WORK}/data-away)
execute_process(COMMAND ${game} --headless --data-dir ${WORK}/save --seed 1 --script ${SCRIPT}
  WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  fail("the installed game played without its installed data: it reads data from elsewhere")
endif()
string(FIND "${err}" "looked in ${prefix}/bin/data and ${data}" at)
if(at EQUAL -1)
  fail("the missing data is not named in one line:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
