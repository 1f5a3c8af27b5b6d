#include "cli/row_writer.hpp"

#include "cli/csv_rows.hpp"
#include "cli/json_rows.hpp"
#include "cli/text_report.hpp"
#include "text/plain_text.hpp"

namespace varlock {

namespace {

class TextWriter final : public RowWriter {
 public:
  explicit TextWriter(const RowRequest& request) : request_(request) {}
  void Row(std::string& out, const DesignRow& row) override { out += TextReport(row, request_); }

 private:
  RowRequest request_;
};

class CsvWriter final : public RowWriter {
 public:
  explicit CsvWriter(const RowRequest& request) : rows_(request) {}
  void Header(std::string& out) override { rows_.AppendHeader(out); }
  void Row(std::string& out, const DesignRow& row) override { rows_.Append(out, row); }

 private:
  CsvRows rows_;
};

class JsonWriter final : public RowWriter {
 public:
  JsonWriter(const RowRequest& request, Designs designs)
      : rows_(request), indent_(designs == Designs::One ? 2 : -1) {}
  void Row(std::string& out, const DesignRow& row) override { rows_.Append(out, row, indent_); }

 private:
  JsonRows rows_;
  int indent_;
};

}  // namespace

const std::array<OutputFormat, 3> kOutputFormats{{
    {"text", true, false,
     [](const RowRequest& request, Designs) -> std::unique_ptr<RowWriter> {
       return std::make_unique<TextWriter>(request);
     }},
    {"csv", true, true,
     [](const RowRequest& request, Designs) -> std::unique_ptr<RowWriter> {
       return std::make_unique<CsvWriter>(request);
     }},
    {"json", true, true,
     [](const RowRequest& request, Designs designs) -> std::unique_ptr<RowWriter> {
       return std::make_unique<JsonWriter>(request, designs);
     }},
}};

const OutputFormat* FindOutputFormat(std::string_view name) {
  for (const OutputFormat& format : kOutputFormats) {
    if (SameLetters(format.name, name)) return &format;
  }
  return nullptr;
}

}  // namespace varlock
