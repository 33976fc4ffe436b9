#include "save/save_writer.h"

#include "base/file_io.h"
#include "save/save_fields.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace quorin {
namespace {

// Lays out the shortest round-trip digits; positional for decimal exponents in [min_exp, max_exp].
template <typename F>
std::string format_shortest(F value, int min_exp, int max_exp) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(end - buf));  // "-d.ddde+XX"
  std::string out;
  if (sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos))
    if (c != '.') digits += c;
  int exp = 0;
  std::string_view exp_text = sci.substr(e_pos + 1);
  if (exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp);
  const int n = static_cast<int>(digits.size());
  if (exp < min_exp || exp > max_exp) {
    out += digits[0];
    if (n > 1) out += '.' + digits.substr(1);
    out += fmt::format("e{}{}", exp < 0 ? '-' : '+', std::abs(exp));
  } else if (exp >= n - 1) {
    out += digits + std::string(static_cast<size_t>(exp - n + 1), '0') + ".0";
  } else if (exp >= 0) {
    out += digits.substr(0, static_cast<size_t>(exp + 1)) + '.' + digits.substr(static_cast<size_t>(exp + 1));
  } else {
    out += "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  }
  return out;
}

class Writer {
 public:
  std::string take() { return std::move(out_); }

  void write(const std::string& s) {
    // Control characters as \b \t \n \f \r or \u00xx, everything else (solidus, DEL, non-ASCII) as is.
    out_ += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  void write(bool b) { out_ += b ? "true" : "false"; }
  void write(uint64_t v) { fmt::format_to(std::back_inserter(out_), "{}", v); }
  void write(int32_t v) { fmt::format_to(std::back_inserter(out_), "{}", v); }
  void write(float v) { out_ += std::isfinite(v) ? format_save_number(v) : "0.0"; }
  void write(double v) { out_ += format_save_number(v); }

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

  void write(const std::vector<std::pair<std::string, double>>& globals) {
    out_ += '[';
    bool first = true;
    for (const auto& g : globals) {
      if (!std::isfinite(g.second)) continue;
      if (!first) out_ += ',';
      first = false;
      write(g);
    }
    out_ += ']';
  }

  template <detail::SaveRecord T>
  void write(const T& record) {
    out_ += '{';
    bool first = true;
    detail::RecordFields<T>::visit(record, [&](std::string_view key, const auto& value) {
      if (!first) out_ += ',';
      first = false;
      out_ += '"';
      out_ += key;
      out_ += "\":";
      write(value);
    });
    out_ += '}';
  }

 private:
  template <typename Seq>
  void write_sequence(const Seq& seq) {
    out_ += '[';
    bool first = true;
    for (const auto& e : seq) {
      if (!first) out_ += ',';
      first = false;
      write(static_cast<const typename Seq::value_type&>(e));
    }
    out_ += ']';
  }

  std::string out_;
};

}  // namespace

std::string format_save_number(float value) { return format_shortest(value, -6, 12); }
std::string format_save_number(double value) { return format_shortest(value, -5, 15); }

std::string format_save_data(const SaveData& data) {
  Writer w;
  w.write(data);
  return w.take();
}

Status write_save_file(const std::filesystem::path& path, const SaveData& data) {
  if (auto st = write_file_atomically(path, format_save_data(data)); !st) return Error(path.string());
  return {};
}

}  // namespace quorin
