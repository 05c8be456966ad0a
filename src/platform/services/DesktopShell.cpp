#include "platform/services/DesktopShell.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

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
  for (const auto& l : kLanguages)
    if (code == l.code) return l.name;
  return "English";
}

std::string DesktopShell::DeviceLanguage() const {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string name = locales[0].language ? LanguageNameOfLocale(locales[0].language) : "English";
    SDL_free(locales);
    return name;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX") return LanguageNameOfLocale(v);
  }
  return "English";
}

void DesktopShell::OpenUrl(std::string_view url) {
  // Only web addresses leave the game; SDL hands them to the desktop without a shell in between.
  const std::string u(url);
  if (u.rfind("https://", 0) != 0 && u.rfind("http://", 0) != 0) {
    std::fprintf(stderr, "not opening \"%s\": only web addresses are opened\n", u.c_str());
    return;
  }
  if (SDL_OpenURL(u.c_str()) != 0) std::fprintf(stderr, "could not open %s: %s\n", u.c_str(), SDL_GetError());
}
