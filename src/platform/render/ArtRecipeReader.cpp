#include "platform/render/ArtRecipeReader.h"

#include <exception>
#include <map>
#include <optional>
#include <utility>

#include "platform/io/DataReader.h"
#include "platform/render/ArtEntryExpander.h"
#include "platform/render/ArtPalette.h"
#include "platform/render/ArtSpriteParser.h"
#include "platform/render/FontCatalog.h"
#include "platform/runtime/ParallelJobs.h"

namespace {
using Json = nlohmann::json;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

struct ParsedFile {
  std::string label;
  Json root;
};

ParsedFile ParseFile(const ArtSource& source) {
  ParsedFile f{source.label, DataReader::Parse(source.text, source.label)};
  DataValue(f.root, DataLocation(f.label)).Object().OnlyKeys({"about", "palette", "templates", "sprites"});
  return f;
}

void ReadPalette(const ParsedFile& f, ArtPalette& palette, std::map<std::string, std::string>& definedIn) {
  auto it = f.root.find("palette");
  if (it == f.root.end()) return;
  const DataObject colours = DataValue(*it, DataLocation(f.label).Field("palette")).Object();
  for (auto c = it->begin(); c != it->end(); ++c) {
    const std::string& name = c.key();
    const DataLocation at = colours.Where().Field(name);
    const std::string hex = DataValue(*c, at).String();
    if (!ArtPalette::ParseHex(hex))
      at.Fail("expected a colour such as \"#FF6B6B\" or \"#FF6B6B80\", not " + Quoted(hex));
    if (name == "none" || name == "transparent" || name.find('@') != std::string::npos) at.Fail("this name is reserved");
    if (!palette.Add(name, *ArtPalette::ParseHex(hex))) at.Fail("already defined in " + definedIn[name]);
    definedIn[name] = f.label;
  }
}
}  // namespace

std::vector<ArtRecipe> ArtRecipeReader::ReadFiles(const std::vector<std::filesystem::path>& files, const FontCatalog& fonts) {
  std::vector<ArtSource> sources;
  for (const auto& file : files) {
    // Recipes live in data/art/; messages name them as they sit there.
    std::string label = "data/art/" + file.filename().string();
    std::string text = DataReader::Slurp(file, label);
    sources.push_back({std::move(label), std::move(text)});
  }
  return ReadSources(sources, fonts);
}

std::vector<ArtRecipe> ArtRecipeReader::ReadSources(const std::vector<ArtSource>& sources, const FontCatalog& fonts) {
  // Files and entries are read on all cores, then put together in the order they are written,
  // so the recipes and the fault reported (the first in that order) are those of one thread.
  std::vector<ParsedFile> files(sources.size());
  std::vector<std::exception_ptr> parseFaults(sources.size());
  ParallelJobs::Run(sources.size(), [&](size_t i) {
    try {
      files[i] = ParseFile(sources[i]);
    } catch (...) {
      parseFaults[i] = std::current_exception();
    }
  });
  for (const std::exception_ptr& fault : parseFaults)
    if (fault) std::rethrow_exception(fault);

  // Colours first, from every file, so a sprite may use any palette colour wherever it is.
  ArtPalette palette;
  std::map<std::string, std::string> colourFile;
  for (const ParsedFile& f : files) ReadPalette(f, palette, colourFile);

  // Every entry, in order; a file whose sprites are not a list stops the list where reading
  // one by one would stop.
  struct Job {
    const ParsedFile* file;
    const Json* templates;
    size_t index;  // within the file's sprites
  };
  std::vector<Job> jobs;
  std::optional<DataError> listFault;
  for (const ParsedFile& f : files) {
    auto sprites = f.root.find("sprites");
    if (sprites == f.root.end()) continue;
    if (!sprites->is_array()) {
      listFault = DataError(DataLocation(f.label).Field("sprites").Text() + ": expected a list of sprites, not " +
                            DataValue::Shown(*sprites));
      break;
    }
    const Json* templates = nullptr;
    if (auto t = f.root.find("templates"); t != f.root.end()) {
      if (!t->is_object())
        DataLocation(f.label).Field("templates").Fail("expected an object of templates by name, not " + DataValue::Shown(*t));
      templates = &*t;
    }
    for (size_t i = 0; i < sprites->size(); ++i) jobs.push_back({&f, templates, i});
  }
  const ArtSpriteParser parser(palette, fonts);
  std::vector<std::vector<ArtRecipe>> read(jobs.size());
  std::vector<std::exception_ptr> faults(jobs.size());
  ParallelJobs::Run(jobs.size(), [&](size_t k) {
    const Job& job = jobs[k];
    try {
      const DataLocation file(job.file->label);
      ArtEntryExpander::Expand(job.file->root["sprites"][job.index], job.index, file, job.templates,
                               [&](std::string name, const DataLocation& where, const Json& fields) {
                                 read[k].push_back(parser.Parse(DataValue(fields, where).Object(), std::move(name),
                                                                job.file->label));
                               });
    } catch (...) {
      faults[k] = std::current_exception();
    }
  });

  std::vector<ArtRecipe> out;
  std::map<std::string, std::string, std::less<>> spriteFile;
  for (size_t k = 0; k < jobs.size(); ++k) {
    if (faults[k]) std::rethrow_exception(faults[k]);
    const std::string& label = jobs[k].file->label;
    for (ArtRecipe& r : read[k]) {
      auto [it, added] = spriteFile.try_emplace(r.name, label);
      if (!added) throw DataError(label + ": sprite " + Quoted(r.name) + ": name already used in " + it->second);
      out.push_back(std::move(r));
    }
  }
  if (listFault) throw *listFault;
  // Letting go of the parsed files takes a while of its own: shared out as well.
  ParallelJobs::Run(files.size(), [&](size_t i) { files[i].root = Json(); });
  return out;
}

std::vector<ArtRecipe> ArtRecipeReader::ReadText(std::string_view text, const std::string& label, const FontCatalog& fonts) {
  return ReadSources({ArtSource{label, std::string(text)}}, fonts);
}
