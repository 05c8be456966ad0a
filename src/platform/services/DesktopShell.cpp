#include "platform/services/DesktopShell.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/runtime/Log.h"

namespace {
struct LocaleName {
  const char* code;
  const char* name;
};
// The languages a phone reports by name, keyed by their two-letter codes.
constexpr LocaleName kLanguages[] = {
    {"en", "English"},  {"ko", "Korean"},     {"ja", "Japanese"}, {"zh", "Chinese"},   {"de", "German"},
    {"fr", "French"},   {"es", "Spanish"},    {"it", "Italian"},  {"pt", "Portuguese"}, {"ru", "Russian"},
    {"nl", "Dutch"},    {"sv", "Swedish"},    {"pl", "Polish"},   {"tr", "Turkish"},   {"th", "Thai"},
    {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"ar", "Arabic"}, {"hi", "Hindi"}};
}  // namespace

std::string DesktopShell::LanguageNameOfLocale(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  // The C locale names no language at all.
  if (code == "c" || code == "posix") return {};
  for (const auto& l : kLanguages)
    if (code == l.code) return l.name;
  // A language we have no name for is reported as itself: the game then finds no row for it and
  // keeps asking on later starts, instead of settling the player on English for good.
  return code;
}

std::string DesktopShell::DeviceLanguage() const {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string name;
    for (const SDL_Locale* l = locales; l->language && name.empty(); ++l) name = LanguageNameOfLocale(l->language);
    SDL_free(locales);
    if (!name.empty()) return name;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LanguageNameOfLocale(v);
  }
  return {};
}

void DesktopShell::OpenUrl(std::string_view url) {
  // Only web addresses leave the game; SDL hands them to the desktop without a shell in between.
  const std::string u(url);
  if (u.rfind("https://", 0) != 0 && u.rfind("http://", 0) != 0) {
    Log::Printf(LogLevel::Warning, "not opening \"%s\": only web addresses are opened", u.c_str());
    return;
  }
  if (SDL_OpenURL(u.c_str()) != 0) Log::Printf(LogLevel::Warning, "could not open %s: %s", u.c_str(), SDL_GetError());
}
