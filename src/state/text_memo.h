// A cache of converted texts for the save's files: a bag holds the same few names many times over,
// and each is converted once.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace thl::saves {

// A bag holds the same few names many times over: each text is converted once and remembered in a
// small table, found by its length and its first and last eight bytes. The texts it is given must
// outlive it. `Convert` is bool(std::string_view text, std::string& into), into empty.
template <class Convert>
class TextMemo {
 public:
  explicit TextMemo(Convert convert) : convert_(std::move(convert)) {}

  // Whether the text converts, with what it converts to (valid until the next call).
  bool convert(std::string_view t, const std::string*& out) {
    std::uint64_t head = 0, tail = 0;
    if (!t.empty()) std::memcpy(&head, t.data(), std::min<std::size_t>(t.size(), 8));
    if (t.size() > 8) std::memcpy(&tail, t.data() + t.size() - 8, 8);
    std::uint64_t key = (head ^ (tail * 0x9E3779B97F4A7C15u) ^ t.size()) * 0xFF51AFD7ED558CCDu;
    key ^= key >> 29;
    for (std::size_t probe = 0; probe < 8; ++probe) {
      Entry& e = entries_[(key + probe) % entries_.size()];
      if (!e.used) {
        e.used = true;
        e.text = t;
        e.ok = convert_(t, e.converted);
      }
      if (e.text == t) {
        out = &e.converted;
        return e.ok;
      }
    }
    // Too many texts to remember.
    scratch_.clear();
    out = &scratch_;
    return convert_(t, scratch_);
  }

 private:
  struct Entry {
    std::string_view text;
    std::string converted;
    bool ok = false;
    bool used = false;
  };
  Convert convert_;
  std::array<Entry, 256> entries_;
  std::string scratch_;
};

}  // namespace thl::saves
