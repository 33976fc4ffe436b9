/*
 * Turns save data into JSON by appending to one growing string, and puts finished text on disk.
 * Writer's overloads call one another by type: records visit their fields, sequences and pairs
 * recurse into their elements, and the leaves end in append_shortest, append_escaped or plain
 * integer digits. The format_save_number functions share that number layout without a Writer.
 * Formatting and writing are separate steps, so text can be made on one thread and written on
 * another.
 */
#include "save/save_writer.h"

#include "base/file_io.h"
#include "base/log.h"
#include "save/save_fields.h"
#include "save/utf8_repair.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace quorin {
namespace {

// Lays out the shortest round-trip digits; positional for decimal exponents in [min_exp, max_exp].
// Appends straight to `out`: this runs for every number of a save.
template <typename F>
void append_shortest(std::string& out, F value, int min_exp, int max_exp) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value == 0) {
    out += std::signbit(value) ? "-0.0" : "0.0";
    return;
  }
  char buf[64];
  // Without a precision argument, to_chars gives the fewest digits that read back to the same
  // value.
  const char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
  const char* p = buf;  // "-d.ddde+XX"
  if (*p == '-') {
    out += '-';
    ++p;
  }
  char digits[32];
  int n = 0;
  // Gathers the digits without the point: 12.5 arrives as 1.25e+01 and becomes "125" with n = 3
  // and exp = 1.
  for (; *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  ++p;
  const bool exp_negative = *p == '-';
  // from_chars takes no plus sign, so the sign is stepped over here and a minus applied
  // afterwards.
  if (*p == '+' || *p == '-') ++p;
  int exp = 0;
  std::from_chars(p, end, exp);
  if (exp_negative) exp = -exp;

  if (exp < min_exp || exp > max_exp) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits + 1, static_cast<size_t>(n - 1));
    }
    out += 'e';
    out += exp < 0 ? '-' : '+';
    char eb[8];
    // Written afresh because to_chars pads exponents to two digits: 1e-06 becomes 1e-6.
    out.append(eb, std::to_chars(eb, eb + sizeof eb, std::abs(exp)).ptr);
  } else if (exp >= n - 1) {
    out.append(digits, static_cast<size_t>(n));
    // Zeros fill up to the decimal point: 1200 has digits "12" and exp 3, so two zeros follow and
    // the result is 1200.0.
    out.append(static_cast<size_t>(exp - n + 1), '0');
    out += ".0";
  } else if (exp >= 0) {
    out.append(digits, static_cast<size_t>(exp + 1));
    out += '.';
    out.append(digits + exp + 1, static_cast<size_t>(n - exp - 1));
  } else {
    out += "0.";
    // 0.0012 has digits "12" and exp -3, which puts two zeros after the point.
    out.append(static_cast<size_t>(-exp - 1), '0');
    out.append(digits, static_cast<size_t>(n));
  }
}

// The ranges differ by type, so one value can look different: 0.000001 stays positional as a float
// but is 1e-6 as a double.
void append_float(std::string& out, float v) { append_shortest(out, v, -6, 12); }
void append_double(std::string& out, double v) { append_shortest(out, v, -5, 15); }

constexpr char HEX[] = "0123456789abcdef";

// 1: an escape; 2: not ASCII.
constexpr std::array<uint8_t, 256> BYTE_CLASS = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 1;
  t['"'] = t['\\'] = 1;
  for (int c = 0x80; c < 0x100; ++c) t[c] = 2;
  return t;
}();

// Control characters as \b \t \n \f \r or \u00xx; everything else (solidus, DEL, non-ASCII) as
// is. With `ascii_only`, stops at the first non-ASCII byte and answers false.
bool append_escaped(std::string& out, std::string_view s, bool ascii_only) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Plain char may be signed, and a byte from 0x80 up would then give a negative table index.
    const auto c = static_cast<unsigned char>(s[i]);
    const uint8_t kind = BYTE_CLASS[c];
    if (kind == 0 || (kind == 2 && !ascii_only)) continue;
    // Text already appended stays in the output, so the caller has to cut it back.
    if (kind == 2) return false;
    // Unescaped bytes are copied in runs: this flushes the run before the escape, and the append
    // after the loop flushes the last one.
    out.append(s.data() + start, i - start);
    start = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default: {
        const char u[] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 15]};
        out.append(u, sizeof u);
      }
    }
  }
  out.append(s.data() + start, s.size() - start);
  return true;
}

class Writer {
 public:
  Writer() { out_.reserve(1 << 16); }
  std::string take() { return std::move(out_); }

  // Tries the ASCII path first, which needs no UTF-8 check. On a non-ASCII byte it rewinds to just
  // after the opening quote, repairs the whole string into the scratch buffer and escapes that
  // instead.
  void write(const std::string& s) {
    out_ += '"';
    const size_t mark = out_.size();
    if (!append_escaped(out_, s, true)) {
      out_.resize(mark);
      scratch_.clear();
      append_utf8_repaired(scratch_, s);
      append_escaped(out_, scratch_, false);
    }
    out_ += '"';
  }
  void write(bool b) { out_ += b ? "true" : "false"; }
  void write(uint64_t v) { append_integer(v); }
  void write(int32_t v) { append_integer(v); }
  void write(float v) {
    if (std::isfinite(v))
      append_float(out_, v);
    else
      out_ += "0.0";
  }
  void write(double v) { append_double(out_, v); }

  template <typename A, typename B>
  void write(const std::pair<A, B>& p) {
    out_ += '[';
    write(p.first);
    out_ += ',';
    write(p.second);
    out_ += ']';
  }

  template <typename T, size_t N>
  void write(const std::array<T, N>& a) {
    write_sequence(a);
  }

  template <typename T>
  void write(const std::vector<T>& v) {
    write_sequence(v);
  }

  // As a non-template, this overload is chosen over the general vector one, so non-finite globals
  // are dealt with before write(double), which would turn them into null.
  void write(const std::vector<std::pair<std::string, double>>& globals) {
    out_ += '[';
    bool first = true;
    for (const auto& g : globals) {
      if (std::isnan(g.second)) continue;
      // The comma logic comes after the NaN skip, so a dropped first entry leaves no stray comma.
      if (!first) out_ += ',';
      first = false;
      if (std::isinf(g.second)) {
        // Overflows to the same infinity in the reader and in any JSON tool; still a JSON number.
        out_ += '[';
        write(g.first);
        out_ += g.second > 0 ? ",1e999]" : ",-1e999]";
      } else {
        write(g);
      }
    }
    out_ += ']';
  }

  template <detail::SaveRecord T>
  void write(const T& record) {
    out_ += '{';
    bool first = true;
    detail::RecordFields<T>::visit(record, [&](std::string_view key, const auto& value) {
      out_ += first ? "\"" : ",\"";
      first = false;
      // Keys go out unescaped, so field names must hold no quote, backslash or control character.
      out_ += key;
      out_ += "\":";
      write(value);
    });
    out_ += '}';
  }

 private:
  template <typename I>
  void append_integer(I v) {
    // The longest uint64_t has 20 digits, so the buffer cannot run short.
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }

  template <typename Seq>
  void write_sequence(const Seq& seq) {
    out_ += '[';
    bool first = true;
    for (const auto& e : seq) {
      if (!first) out_ += ',';
      first = false;
      // The cast turns a proxy element, as std::vector<bool> yields, into its real value type so
      // that overload resolution picks the right write.
      write(static_cast<const typename Seq::value_type&>(e));
    }
    out_ += ']';
  }

  std::string out_;
  std::string scratch_;
};

}  // namespace

std::string format_save_number(float value) {
  std::string out;
  append_float(out, value);
  return out;
}

std::string format_save_number(double value) {
  std::string out;
  append_double(out, value);
  return out;
}

std::string format_save_data(const SaveData& data) {
  Writer w;
  w.write(data);
  return w.take();
}

Status write_save_text(const std::filesystem::path& path, std::string_view text) {
  // A bare file name has no parent, and there is no folder to create for it.
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return Error(fmt::format("cannot create {}", path.parent_path().string())).with_cause(ec.message());
  }
  if (auto st = write_file_atomically(path, text); !st) {
    log::debug(log::Target::Engine, "save: {}", st.error().full());
    return Error(path.string());
  }
  return {};
}

}  // namespace quorin
