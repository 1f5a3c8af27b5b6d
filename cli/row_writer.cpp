#include "cli/row_writer.hpp"

#include "cli/csv_rows.hpp"
#include "cli/json_rows.hpp"
#include "cli/text_report.hpp"
#include "text/plain_text.hpp"

namespace varlock {

namespace {

class TextWriter final : public RowWriter {
 public:
  explicit TextWriter(const std::optional<LicenceLimit>& limit) : limit_(limit) {}
  void Row(std::string& out, const DesignRow& row) override { out += TextReport(row, limit_); }

 private:
  std::optional<LicenceLimit> limit_;
};

class CsvWriter final : public RowWriter {
 public:
  explicit CsvWriter(const std::optional<LicenceLimit>& limit) : rows_(limit) {}
  void Header(std::string& out) override { rows_.AppendHeader(out); }
  void Row(std::string& out, const DesignRow& row) override { rows_.Append(out, row); }

 private:
  CsvRows rows_;
};

class JsonWriter final : public RowWriter {
 public:
  JsonWriter(const std::optional<LicenceLimit>& limit, Designs designs)
      : rows_(limit), indent_(designs == Designs::One ? 2 : -1) {}
  void Row(std::string& out, const DesignRow& row) override { rows_.Append(out, row, indent_); }

 private:
  JsonRows rows_;
  int indent_;
};

}  // namespace

const std::array<OutputFormat, 3> kOutputFormats{{
    {"text", true, false,
     [](const std::optional<LicenceLimit>& limit, Designs) -> std::unique_ptr<RowWriter> {
       return std::make_unique<TextWriter>(limit);
     }},
    {"csv", true, true,
     [](const std::optional<LicenceLimit>& limit, Designs) -> std::unique_ptr<RowWriter> {
       return std::make_unique<CsvWriter>(limit);
     }},
    {"json", true, true,
     [](const std::optional<LicenceLimit>& limit, Designs designs) -> std::unique_ptr<RowWriter> {
       return std::make_unique<JsonWriter>(limit, designs);
     }},
}};

const OutputFormat* FindOutputFormat(std::string_view name) {
  for (const OutputFormat& format : kOutputFormats) {
    if (SameLetters(format.name, name)) return &format;
  }
  return nullptr;
}

}  // namespace varlock
