/*
 * Represents a place in a data file as a chain of immutable nodes, each pointing to its parent.
 * Going deeper adds one node to the shared chain, so sibling locations reuse the same ancestors.
 * No message text is put together until Text() or Fail() walks the chain back up to the file.
 */
#include "platform/io/DataLocation.h"

#include <utility>
#include <vector>

#include "platform/io/DataError.h"

struct DataLocation::Node {
  enum class Kind { File, Field, Index, Part };
  std::shared_ptr<const Node> parent;
  Kind kind = Kind::File;
  std::string text;  // the file, the key or the part's heading
  size_t index = 0;
};

DataLocation::DataLocation(std::string file) {
  auto node = std::make_shared<Node>();
  node->text = std::move(file);
  node_ = std::move(node);
}

DataLocation::DataLocation(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

DataLocation DataLocation::Field(std::string_view key) const {
  return DataLocation(std::make_shared<const Node>(Node{node_, Node::Kind::Field, std::string(key), 0}));
}

DataLocation DataLocation::Index(size_t i) const {
  return DataLocation(std::make_shared<const Node>(Node{node_, Node::Kind::Index, {}, i}));
}

DataLocation DataLocation::Part(std::string text) const {
  return DataLocation(std::make_shared<const Node>(Node{node_, Node::Kind::Part, std::move(text), 0}));
}

const std::string& DataLocation::File() const {
  // Needs a node to start from; a default-constructed location has none.
  const Node* n = node_.get();
  while (n->parent) n = n->parent.get();
  return n->text;
}

std::string DataLocation::Text() const {
  std::vector<const Node*> chain;
  for (const Node* n = node_.get(); n; n = n->parent.get()) chain.push_back(n);
  std::string heading, field;
  // Runs root first, since headings read from the outside in. For file f, field layers, index 2,
  // part `sprite "coin"` and field x, the part moves layers[2] into the heading, which gives `f:
  // layers[2] sprite "coin": x`.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node& n = **it;
    switch (n.kind) {
      case Node::Kind::File:
        break;
      case Node::Kind::Field:
        if (!field.empty()) field += '.';
        field += n.text;
        break;
      case Node::Kind::Index:
        field += '[' + std::to_string(n.index) + ']';
        break;
      case Node::Kind::Part:
        if (!heading.empty()) heading += ' ';
        if (!field.empty()) heading += field + ' ';
        heading += n.text;
        field.clear();
        break;
    }
  }
  // The last node gathered is the root, which holds the file name.
  std::string line = chain.back()->text;
  if (!heading.empty()) line += ": " + heading;
  if (!field.empty()) line += ": " + field;
  return line;
}

void DataLocation::Fail(const std::string& what) const { throw DataError(Text() + ": " + what); }
