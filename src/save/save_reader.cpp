/*
 * Turns save text into a typed SaveData in one forward pass, without building a generic JSON tree.
 * Overloaded read functions are picked by the type of each destination and call one another for
 * nested lists, tuples and records, all moving one shared cursor. Record members come from the
 * RecordFields visitors, so the visit order defines both the array form and the order in which
 * missing members are noticed. The first fault is thrown from wherever it is met, and
 * parse_save_data catches it and turns its byte offset into a line and column.
 */
#include "save/save_reader.h"

#include "base/log_text.h"
#include "base/unicode.h"
#include "save/save_fields.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <type_traits>

namespace quorin {
namespace {

// Deepest nesting the recursive read functions accept: 127 open arrays or records pass and the
// 128th faults. Values passed over by skip_value are not counted, since that function does not
// recurse.
constexpr int MAX_DEPTH = 127;

// Thrown by Reader::fail and caught in parse_save_data. It carries a byte offset, not a line, so
// newlines are counted only once a fault has happened.
struct Fault {
  std::string message;
  size_t pos;
};

// A scalar token, kept for "found" descriptions in type faults.
struct Scalar {
  // Integers are split by sign so that the full uint64_t range and the full negative int64_t range
  // both stay exact. The kind says which one of the fields below holds the value.
  enum Kind { Null, Bool, Unsigned, Negative, Float, String } kind = Null;
  bool b = false;
  uint64_t u = 0;
  int64_t i = 0;
  double f = 0;
  std::string s;

  std::string describe() const {
    switch (kind) {
      case Null:
        return "null";
      case Bool:
        return fmt::format("boolean `{}`", b);
      case Unsigned:
        return fmt::format("integer `{}`", u);
      case Negative:
        return fmt::format("integer `{}`", i);
      case Float:
        // Whole floats below 1e16 get one decimal, so a 2.0 in the text is shown as `2.0` and
        // cannot be mistaken for an integer in a message about a wrong type.
        return fmt::format("floating point `{}`",
                           f == std::trunc(f) && std::abs(f) < 1e16 ? fmt::format("{:.1f}", f) : fmt::format("{}", f));
      case String:
        return fmt::format("string \"{}\"", log_text(s));
    }
    return "value";
  }
};

// Cursor over the text plus the typed read functions. The text is only viewed, so it must outlive
// the reader. After a fault the cursor and flags are left as they stood, so a reader is good for
// one text only.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Reads one value and then demands the end of the text; only whitespace may follow. Without this
  // check a valid save with junk after it would be accepted.
  template <typename T>
  void read_root(T& out) {
    read(out);
    skip_ws();
    if (pos_ < text_.size()) fail("trailing characters");
  }

  size_t pos() const { return pos_; }

 private:
  // Takes the cursor as the place of the fault. Checks made after a whole token was read therefore
  // report the place just past that token.
  [[noreturn]] void fail(std::string message) { throw Fault{std::move(message), pos_}; }

  // Gives -1 at the end of the text. The cast to unsigned char keeps a 0xFF byte at 255, so no
  // byte can be taken for the end.
  int peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; }

  void skip_ws() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  // Next significant byte; `what` names what the text ended inside.
  int peek_token(std::string_view what) {
    skip_ws();
    if (pos_ >= text_.size()) fail(fmt::format("EOF while parsing {}", what));
    return peek();
  }

  // --- scalars ---

  void expect_literal(std::string_view word) {
    // Compares byte by byte so that a cut-off word such as "nul" reports the end of the text,
    // while "nulx" reports a bad word. Letters after a complete word are left for the next token
    // check to refuse.
    for (char c : word) {
      if (pos_ >= text_.size()) fail("EOF while parsing a value");
      if (text_[pos_] != c) fail("expected ident");
      ++pos_;
    }
  }

  uint32_t read_hex4() {
    uint32_t v = 0;
    // Exactly four digits are taken, each shifting the value up by 4 bits: "00e9" gives 0xE9.
    // Further hex digits belong to the string itself.
    for (int k = 0; k < 4; ++k) {
      if (pos_ >= text_.size()) fail("EOF while parsing a string");
      char c = text_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= static_cast<uint32_t>(c - 'A' + 10);
      else
        fail("invalid escape");
    }
    return v;
  }

  // At the opening quote.
  std::string read_string_token() {
    std::string out;
    read_string_token(out);
    return out;
  }

  // Fills the caller's buffer with the decoded text and leaves the cursor after the closing quote.
  // Each round copies a run of plain bytes, then handles the one byte that stopped it: a quote, a
  // control byte, a multi-byte character or an escape.
  void read_string_token(std::string& out) {
    ++pos_;
    out.clear();
    for (;;) {
      // Plain ASCII runs are copied whole: almost every save text is nothing else.
      size_t run = pos_;
      // The run stops before any byte that needs a decision, and it may be empty, as when two
      // escapes stand side by side.
      while (run < text_.size()) {
        const auto b = static_cast<unsigned char>(text_[run]);
        if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
        ++run;
      }
      out.append(text_.data() + pos_, run - pos_);
      pos_ = run;
      if (pos_ >= text_.size()) fail("EOF while parsing a string");
      unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return;
      }
      if (c < 0x20) fail("control character (\\u0000-\\u001F) found while parsing a string");
      // Only bytes from 0x80 up get here. The decoder is used to check the sequence and find its
      // length; the original bytes are then copied unchanged.
      if (c != '\\') {
        char32_t cp;
        size_t len = decode_utf8_at(text_, pos_, cp);
        if (len == 0) fail("invalid UTF-8 in a string");
        out.append(text_.substr(pos_, len));
        pos_ += len;
        continue;
      }
      ++pos_;
      if (pos_ >= text_.size()) fail("EOF while parsing a string");
      char e = text_[pos_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          uint32_t cp = read_hex4();
          // A code point above 0xFFFF is written as two escapes, a leading half and then a
          // trailing half. Either half alone is refused, because it has no valid UTF-8 form.
          if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone trailing surrogate in hex escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (pos_ + 2 > text_.size()) fail("EOF while parsing a string");
            if (text_[pos_] != '\\' || text_[pos_ + 1] != 'u') fail("lone leading surrogate in hex escape");
            pos_ += 2;
            uint32_t low = read_hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("lone leading surrogate in hex escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          append_utf8(out, static_cast<char32_t>(cp));
          break;
        }
        default:
          fail("invalid escape");
      }
    }
  }

  static bool is_digit(int c) { return c >= '0' && c <= '9'; }

  // At '-' or a digit.
  Scalar read_number_token() {
    // The cursor first walks the whole number by the JSON grammar, and only then is the text
    // converted. That way from_chars never sees a form JSON forbids, such as "01", "1." or ".5".
    const size_t start = pos_;
    bool negative = false;
    if (peek() == '-') {
      negative = true;
      ++pos_;
    }
    if (!is_digit(peek())) fail(pos_ >= text_.size() ? "EOF while parsing a value" : "invalid number");
    const size_t int_start = pos_;
    if (peek() == '0') {
      ++pos_;
      if (is_digit(peek())) fail("invalid number");
    } else {
      while (is_digit(peek())) ++pos_;
    }
    const size_t int_end = pos_;
    bool is_float = false;
    if (peek() == '.') {
      is_float = true;
      ++pos_;
      if (!is_digit(peek())) fail(pos_ >= text_.size() ? "EOF while parsing a value" : "invalid number");
      while (is_digit(peek())) ++pos_;
    }
    long exp = 0;
    if (peek() == 'e' || peek() == 'E') {
      is_float = true;
      ++pos_;
      bool exp_negative = false;
      if (peek() == '+' || peek() == '-') exp_negative = text_[pos_++] == '-';
      if (!is_digit(peek())) fail(pos_ >= text_.size() ? "EOF while parsing a value" : "invalid number");
      while (is_digit(peek())) {
        // Stops growing once it reaches 100000, so a very long exponent cannot overflow the long.
        // The remaining digits are still consumed, and such a value is far outside a double's
        // range anyway.
        if (exp < 100000) exp = exp * 10 + (text_[pos_] - '0');
        ++pos_;
      }
      if (exp_negative) exp = -exp;
    }
    Scalar s;
    // A number without a point or exponent stays an exact integer when it fits.
    // 18446744073709551615 is Unsigned, while one more falls through to the float path and is
    // later refused by the integer reads. "-0" counts as Negative with value 0.
    if (!is_float) {
      uint64_t mag = 0;
      auto [p, ec] = std::from_chars(text_.data() + int_start, text_.data() + int_end, mag);
      if (ec == std::errc() && (!negative || mag <= uint64_t{1} << 63)) {
        if (!negative) {
          s.kind = Scalar::Unsigned;
          s.u = mag;
        } else {
          s.kind = Scalar::Negative;
          // The magnitude 2^63 has no positive int64_t, so negating it would overflow; the minimum
          // is named directly.
          s.i = mag == uint64_t{1} << 63 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(mag);
        }
        return s;
      }
      // Too wide for a 64-bit integer: read as a float, as any other JSON number.
    }
    s.kind = Scalar::Float;
    auto [p, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, s.f);
    if (ec == std::errc::result_out_of_range) {
      // from_chars reports both ends; only overflow is a fault, underflow reads as zero.
      size_t first = int_start;
      while (first < int_end && text_[first] == '0') ++first;
      // Estimates the power of ten of the leading digit to tell overflow from underflow. 1e999
      // gives 999 + 1 = 1000, an overflow; 1e-999 gives -999 + 1 = -998, which reads as zero.
      // Leading zeros of the integer part are not counted.
      long decimal_exp = exp;
      if (first < int_end) {
        decimal_exp += static_cast<long>(int_end - first);
      } else {
        // With a zero integer part, the zeros after the point lower the estimate: 0.001e-400 gives
        // -400 - 2 = -402.
        size_t frac = int_end + 1;
        while (frac < text_.size() && text_[frac] == '0') ++frac;
        decimal_exp -= static_cast<long>(frac - int_end - 1);
      }
      if (decimal_exp > 0) {
        // The flag is on only while a double is read, so an overflowing number in a float field or
        // under an unknown key is a fault.
        if (!infinity_ok_) fail("number out of range");
        s.f = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      } else {
        s.f = negative ? -0.0 : 0.0;
      }
    } else if (ec != std::errc()) {
      fail("invalid number");
    }
    return s;
  }

  // Any scalar at the current place; containers are reported to the caller by `container`.
  Scalar read_scalar(std::string_view expected, bool& container) {
    int c = peek_token("a value");
    container = false;
    Scalar s;
    switch (c) {
      case 'n':
        expect_literal("null");
        return s;
      case 't':
        expect_literal("true");
        s.kind = Scalar::Bool;
        s.b = true;
        return s;
      case 'f':
        expect_literal("false");
        s.kind = Scalar::Bool;
        return s;
      case '"':
        s.kind = Scalar::String;
        s.s = read_string_token();
        return s;
      case '[':
      case '{':
        fail(fmt::format("invalid type: {}, expected {}", c == '[' ? "sequence" : "map", expected));
      default:
        if (c == '-' || is_digit(c)) return read_number_token();
        fail("expected value");
    }
  }

  Scalar read_scalar(std::string_view expected) {
    bool container;
    return read_scalar(expected, container);
  }

  [[noreturn]] void wrong_type(const Scalar& s, std::string_view expected) {
    fail(fmt::format("invalid type: {}, expected {}", s.describe(), expected));
  }

  // The usual case decodes straight into the destination. Anything else goes through read_scalar
  // so that the fault can name what was found instead, for example "null".
  void read(std::string& out) {
    if (peek_token("a value") == '"') {
      read_string_token(out);
      return;
    }
    Scalar s = read_scalar("a string");
    if (s.kind != Scalar::String) wrong_type(s, "a string");
    out = std::move(s.s);
  }

  void read(bool& out) {
    Scalar s = read_scalar("a boolean");
    if (s.kind != Scalar::Bool) wrong_type(s, "a boolean");
    out = s.b;
  }

  void read(uint64_t& out) {
    Scalar s = read_scalar("an unsigned integer");
    // A negative integer has the right type but a bad value, so it gets its own message. 1.0 is
    // refused as the wrong type even though it is whole.
    if (s.kind == Scalar::Negative) fail(fmt::format("invalid value: {}, expected an unsigned integer", s.describe()));
    if (s.kind != Scalar::Unsigned) wrong_type(s, "an unsigned integer");
    out = s.u;
  }

  void read(int32_t& out) {
    Scalar s = read_scalar("a 32-bit integer");
    const bool is_int = s.kind == Scalar::Unsigned || s.kind == Scalar::Negative;
    if (!is_int) wrong_type(s, "a 32-bit integer");
    // Each sign needs only one bound: 2147483648 is refused as Unsigned, while -2147483648 still
    // fits as Negative.
    const bool fits = s.kind == Scalar::Unsigned ? s.u <= INT32_MAX : s.i >= INT32_MIN;
    if (!fits) fail(fmt::format("invalid value: {}, expected a 32-bit integer", s.describe()));
    out = s.kind == Scalar::Unsigned ? static_cast<int32_t>(s.u) : static_cast<int32_t>(s.i);
  }

  // Accepts integers as well as floats, so 3 and 3.0 read the same. Integers beyond 2^53 may be
  // rounded by the conversion.
  double read_number() {
    Scalar s = read_scalar("a number");
    switch (s.kind) {
      case Scalar::Unsigned:
        return static_cast<double>(s.u);
      case Scalar::Negative:
        return static_cast<double>(s.i);
      case Scalar::Float:
        return s.f;
      default:
        wrong_type(s, "a number");
    }
  }

  // Only the globals are doubles, and only they may overflow to an infinity (the writer spells one
  // 1e999); every other number must be finite.
  void read(double& out) {
    infinity_ok_ = true;
    out = read_number();
    infinity_ok_ = false;
  }
  void read(float& out) { out = static_cast<float>(read_number()); }

  // --- containers ---

  struct DepthGuard {
    // Held for the length of one container read, so depth_ counts the containers now open. The
    // count drops again on each normal return, and siblings do not add up.
    explicit DepthGuard(Reader& r) : r(r) {
      if (++r.depth_ > MAX_DEPTH) r.fail("recursion limit exceeded: nesting too deep");
    }
    ~DepthGuard() { --r.depth_; }
    Reader& r;
  };

  // Opens an array that must be there; `expected()` names it for the type fault, built only then.
  template <typename Describe>
  void open_array(Describe expected) {
    // Consumes the bracket when it is there. Otherwise the value is read just to describe it in
    // the fault; read_scalar itself faults on an object or a malformed value.
    int c = peek_token("a value");
    if (c == '[') {
      ++pos_;
      return;
    }
    const std::string what = expected();
    Scalar s = read_scalar(what);
    wrong_type(s, what);
  }

  // Before element `index`: true when one follows, false at the closing bracket (consumed).
  bool next_element(size_t index) {
    int c = peek_token("a list");
    if (c == ']') {
      ++pos_;
      return false;
    }
    // A comma is required before every element but the first, and a bracket straight after a comma
    // is refused, so "[1,]" faults.
    if (index > 0) {
      if (c != ',') fail("expected `,` or `]`");
      ++pos_;
      c = peek_token("a list");
      if (c == ']') fail("trailing comma");
    }
    return true;
  }

  // After the last fixed element: the closing bracket, else a fault.
  void close_fixed() {
    int c = peek_token("a list");
    if (c == ']') {
      ++pos_;
      return;
    }
    if (c == ',') {
      // Tells a stray comma, as in "[1,2,]", from a real extra element, as in "[1,2,3]" read as a
      // pair. Both are faults, with different messages.
      ++pos_;
      if (peek_token("a list") == ']') fail("trailing comma");
    }
    fail("trailing characters");
  }

  template <typename T>
  void read(std::vector<T>& out) {
    DepthGuard guard(*this);
    open_array([] { return std::string("a sequence"); });
    out.clear();
    for (size_t i = 0; next_element(i); ++i) {
      // Each element is read into a fresh value and then appended. This also works for
      // std::vector<bool>, whose elements cannot be passed as a bool reference.
      T value{};
      read(value);
      out.push_back(std::move(value));
    }
  }

  template <typename T, size_t N>
  void read(std::array<T, N>& out) {
    DepthGuard guard(*this);
    open_array([] { return fmt::format("an array of length {}", N); });
    for (size_t i = 0; i < N; ++i) {
      // The element count must match N exactly: "[1,2]" read into three elements reports length 2,
      // and surplus ones are caught by close_fixed.
      if (!next_element(i)) fail(fmt::format("invalid length {}, expected an array of length {}", i, N));
      read(out[i]);
    }
    close_fixed();
  }

  template <typename A, typename B>
  void read(std::pair<A, B>& out) {
    DepthGuard guard(*this);
    open_array([] { return std::string("a tuple of size 2"); });
    if (!next_element(0)) fail("invalid length 0, expected a tuple of size 2");
    read(out.first);
    if (!next_element(1)) fail("invalid length 1, expected a tuple of size 2");
    read(out.second);
    close_fixed();
  }

  // Reads a record in either form, chosen by the opening bracket. Members are read into `out` as
  // they are met, so after a fault it may be half filled.
  template <detail::SaveRecord T>
  void read(T& out) {
    using Fields = detail::RecordFields<T>;
    DepthGuard guard(*this);
    int c = peek_token("a value");
    if (c == '[') {
      ++pos_;
      size_t i = 0;
      // The array form has no names, so elements are matched to members purely by visit order.
      // Reordering the members of a record changes what such a text means.
      Fields::visit(out, [&](std::string_view, auto& field) {
        if (!next_element(i))
          fail(fmt::format("invalid length {}, expected struct {} with {} elements", i, Fields::name, Fields::count));
        read(field);
        ++i;
      });
      close_fixed();
      return;
    }
    if (c != '{') {
      const std::string expected = fmt::format("struct {}", Fields::name);
      Scalar s = read_scalar(expected);
      wrong_type(s, expected);
    }
    ++pos_;
    // One flag per member in visit order. It catches a repeated key when met and a missing one at
    // the end.
    std::array<bool, Fields::count> seen{};
    for (size_t n = 0;; ++n) {
      c = peek_token("an object");
      if (c == '}') {
        ++pos_;
        break;
      }
      if (n > 0) {
        if (c != ',') fail("expected `,` or `}`");
        ++pos_;
        c = peek_token("an object");
        if (c == '}') fail("trailing comma");
      }
      if (c != '"') fail("key must be a string");
      std::string key = read_key();
      if (peek_token("an object") != ':') fail("expected `:`");
      ++pos_;
      size_t index = 0;
      bool matched = false;
      // The visitor runs over all members and cannot stop early, so `matched` turns the rest into
      // no-ops. `index` stops at the matching member and so points at its flag in `seen`.
      Fields::visit(out, [&](std::string_view name, auto& field) {
        if (!matched && name == key) {
          matched = true;
          if (seen[index]) fail(fmt::format("duplicate field `{}`", name));
          seen[index] = true;
          read(field);
        }
        if (!matched) ++index;
      });
      // The value of an unknown key is still checked as JSON, so a malformed one fails the whole
      // save.
      if (!matched) skip_value();
    }
    size_t index = 0;
    Fields::visit(out, [&](std::string_view name, auto&) {
      if (!seen[index++]) fail(fmt::format("missing field `{}`", name));
    });
  }

  // Keys reuse one buffer; the caller's copy is only the short-string kind.
  std::string read_key() {
    read_string_token(key_);
    return key_;
  }

  // Checks and passes over one value of any shape; iterative, so depth costs no stack.
  void skip_value() {
    // Stack of the containers still open, with a flag beside each telling whether its first
    // element is yet to come. For {"a":[1,2]} it grows to '{' and '[', shrinks at each closing
    // bracket, and the function returns once it is empty.
    std::vector<char> open;  // '[' or '{'
    std::vector<bool> first;
    for (;;) {
      int c = peek_token("a value");
      if (c == '[' || c == '{') {
        ++pos_;
        open.push_back(static_cast<char>(c));
        first.push_back(true);
      } else {
        read_scalar("a value");
      }
      // Close finished containers, then step to the next value.
      for (;;) {
        // Empty after a bare scalar or after the outermost close, so exactly one value is consumed
        // and the comma behind it is left to the caller.
        if (open.empty()) return;
        c = peek_token(open.back() == '[' ? "a list" : "an object");
        const char close = open.back() == '[' ? ']' : '}';
        if (c == close) {
          ++pos_;
          open.pop_back();
          first.pop_back();
          continue;
        }
        if (!first.back()) {
          if (c != ',') fail(open.back() == '[' ? "expected `,` or `]`" : "expected `,` or `}`");
          ++pos_;
          c = peek_token(open.back() == '[' ? "a list" : "an object");
          if (c == close) fail("trailing comma");
        }
        first.back() = false;
        // In an object the key and colon are consumed here, so the outer loop only ever has to
        // start on a value.
        if (open.back() == '{') {
          if (c != '"') fail("key must be a string");
          read_string_token();
          if (peek_token("an object") != ':') fail("expected `:`");
          ++pos_;
        }
        break;
      }
    }
  }

  std::string_view text_;
  std::string key_;
  size_t pos_ = 0;
  int depth_ = 0;
  // Raised by read(double&) around one number and lowered again after it.
  bool infinity_ok_ = false;
};

std::string place(std::string_view text, size_t pos) {
  pos = std::min(pos, text.size());
  size_t line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < pos; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return fmt::format("line {} column {}", line, std::max<size_t>(pos - line_start, 1));
}

}  // namespace

Result<SaveData> parse_save_data(std::string_view text) {
  try {
    // Filled locally and returned only on success, so a caller never gets a partly read save.
    SaveData data;
    Reader reader(text);
    reader.read_root(data);
    return data;
  } catch (const Fault& fault) {
    // Both handlers turn an exception into an Error: a fault in the text gets its place, and
    // running out of memory gets a plain message.
    return Error(fmt::format("{} at {}", fault.message, place(text, fault.pos)));
  } catch (const std::bad_alloc&) {
    return Error("save too large to read");
  }
}

}  // namespace quorin
