#include "platform/core/scene_loader_json.h"

#include <vector>

namespace tr {
namespace {

using json = nlohmann::json;

// Follows the parse without building anything, to say where it stopped.
class Locator : public json::json_sax_t {
 public:
  std::string problem;  // empty until the parse fails
  size_t position = std::string::npos;  // byte offset of the problem, when known

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t& s) override {
    if (!frames_.empty() && !frames_.back().array && frames_.back().entry && frames_.back().key == "name")
      frames_.back().name = s;
    return value();
  }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(false); }
  bool key(string_t& k) override {
    frames_.back().key = k;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& e) override {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." -> the part after the tag
    if (what.starts_with("[json.exception.")) {
      size_t close = what.find("] ");
      if (close != std::string::npos) what = what.substr(close + 2);
    }
    fail(what, pos);
    return false;
  }

  // Where the value being read sits: the object path and the field below it.
  void where(std::string& objectPath, std::string& field) const {
    size_t lastEntry = std::string::npos;
    for (size_t i = 0; i < frames_.size(); ++i)
      if (frames_[i].entry) {
        const Frame& f = frames_[i];
        objectPath += (objectPath.empty() ? "" : "/") + (f.name.empty() ? f.label : f.name);
        lastEntry = i;
      }
    auto add = [&](const std::string& part) {
      if (part.empty()) return;
      field += (field.empty() || part.starts_with("[")) ? part : "." + part;
    };
    for (size_t i = lastEntry == std::string::npos ? 0 : lastEntry + 1; i < frames_.size(); ++i) add(frames_[i].label);
    add(pending());
  }

 private:
  struct Frame {
    bool array = false;
    bool entry = false;  // an object entry of a scene or prefab
    size_t next = 0;     // arrays: index of the next element
    std::string key;     // objects: the key being read
    std::string label;   // how the parent names this container
    std::string name;    // entries: their "name", once read
  };
  std::vector<Frame> frames_;

  std::string pending() const {
    if (frames_.empty()) return {};
    const Frame& t = frames_.back();
    return t.array ? "[" + std::to_string(t.next) + "]" : t.key;
  }
  bool value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
    return true;
  }
  bool open(bool array) {
    Frame f;
    f.array = array;
    f.label = pending();
    if (!array && !frames_.empty()) {
      const Frame& p = frames_.back();
      f.entry = p.array ? (p.label == "objects" || p.label == "children") : p.key == "object";
    }
    if (f.entry && frames_.back().array) f.label = frames_.back().label + f.label;  // "children[3]"
    if (frames_.size() >= size_t(kMaxAssetJsonDepth)) {
      fail("nested deeper than " + std::to_string(kMaxAssetJsonDepth) + " levels", std::string::npos);
      return false;
    }
    frames_.push_back(std::move(f));
    return true;
  }
  bool close() {
    frames_.pop_back();
    return value();
  }
  void fail(const std::string& what, size_t pos) {
    problem = what;
    position = pos;
  }
};

// Builds the document as json::parse does, refusing nesting past
// kMaxAssetJsonDepth as the Locator does (same limit, same place).
class DepthLimitedBuilder {
 public:
  explicit DepthLimitedBuilder(json& out) : dom_(out, /*allow_exceptions=*/false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
  bool string(json::string_t& v) { return dom_.string(v); }
  bool binary(json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return open() && dom_.start_object(n); }
  bool key(json::string_t& k) { return dom_.key(k); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return open() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  nlohmann::detail::json_sax_dom_parser<json> dom_;
  int depth_ = 0;
  bool open() { return depth_++ < kMaxAssetJsonDepth; }
};

std::string lineAndColumn(const std::string& text, size_t pos) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < pos && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace

bool parseAssetJson(const std::string& text, const std::string& file, nlohmann::json& out, std::string& error) {
  // One pass builds the document and counts the nesting; only a file that
  // fails is read again, to say where.
  {
    json doc;
    DepthLimitedBuilder build(doc);
    bool ok = false;
    try {
      ok = json::sax_parse(text, &build);
    } catch (const json::exception&) {
      ok = false;
    }
    if (ok) {
      out = std::move(doc);
      return true;
    }
  }
  Locator loc;
  try {
    json::sax_parse(text, &loc);
  } catch (const json::exception& e) {
    loc.problem = e.what();
  }
  if (loc.problem.empty()) loc.problem = "unreadable JSON";
  std::string objectPath, field;
  loc.where(objectPath, field);
  objectPath = cutPathForMessage(objectPath, '/');
  field = cutPathForMessage(field, '.');
  error = "'" + file + "'";
  if (!objectPath.empty()) error += ", object '" + objectPath + "'";
  if (!field.empty()) error += ", field '" + field + "'";
  error += ": not valid JSON: " + loc.problem;
  // Syntax errors carry their own position; the others get ours.
  if (loc.problem.find("line ") == std::string::npos && loc.position != std::string::npos) error += " (" + lineAndColumn(text, loc.position) + ")";
  return false;
}

std::string cutPathForMessage(const std::string& path, char separator) {
  constexpr size_t kKeep = 4, kMaxChars = 240;
  std::vector<size_t> cuts;  // positions of the separators
  for (size_t i = 0; i < path.size(); ++i)
    if (path[i] == separator) cuts.push_back(i);
  if (cuts.size() > 2 * kKeep) {
    size_t head = cuts[kKeep - 1], tail = cuts[cuts.size() - kKeep];
    std::string cut = path.substr(0, head) + separator + "... " + std::to_string(cuts.size() - 2 * kKeep + 1) +
                      " levels ..." + path.substr(tail);
    if (cut.size() <= kMaxChars) return cut;
  }
  if (path.size() <= kMaxChars) return path;
  auto boundary = [&](size_t i) {  // never inside a UTF-8 sequence
    while (i < path.size() && (static_cast<unsigned char>(path[i]) & 0xc0) == 0x80) ++i;
    return i;
  };
  size_t head = boundary(kMaxChars / 2), tail = boundary(path.size() - kMaxChars / 2);
  return path.substr(0, head) + " ... " + path.substr(tail);
}

}  // namespace tr
