# Writes the desktop entry for the prefix being installed to, at install time: `cmake --install
# --prefix DIR` may name another prefix than the build was configured with, and the entry must
# point at the program and the icon where they land. DESTDIR stages the files but is not part of
# the paths the entry names.
#
# Expects SG_DESKTOP_TEMPLATE, SG_DESKTOP_OUT, SG_BINDIR and SG_DATADIR (as configured; relative
# ones are taken below the prefix).
foreach(dir SG_BINDIR SG_DATADIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()

set(exec "${SG_BINDIR}/scratch_game")
# A program path with a space or a character the desktop's command line treats specially is
# quoted, with the four characters that stay special inside quotes escaped.
if(exec MATCHES "[ \t\n\"'\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
# Exec is a string value too (backslashes doubled once more), and % starts a field code.
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(SG_DESKTOP_EXEC "${exec}")

set(icon "${SG_DATADIR}/icons/hicolor/256x256/apps/scratch-game.png")
string(REPLACE "\\" "\\\\" icon "${icon}")
set(SG_DESKTOP_ICON "${icon}")

configure_file("${SG_DESKTOP_TEMPLATE}" "${SG_DESKTOP_OUT}" @ONLY)
