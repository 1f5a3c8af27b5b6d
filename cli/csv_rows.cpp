#include "cli/csv_rows.hpp"

#include "cli/output_keys.hpp"
#include "text/shortest_number.hpp"

namespace varlock {

namespace {

void AppendField(std::string& out, std::string_view field, bool& first) {
  if (!first) out += ',';
  first = false;
  out += field;
}

void AppendNumber(std::string& out, double value, bool& first) {
  if (!first) out += ',';
  first = false;
  AppendShortest(out, value);
}

void AppendKeys(std::string& out, const FigureGroup& group, bool& first) {
  for (const Figure& figure : group.figures) {
    AppendField(out, std::string(group.csv_prefix) + std::string(figure.key), first);
  }
}

void AppendValues(std::string& out, const FigureGroup& group, const DesignRow& row, bool& first) {
  for (const Figure& figure : group.figures) AppendNumber(out, figure.value(row), first);
}

}  // namespace

CsvRows::CsvRows(const RowRequest& request) : limit_(request.limit) {
  for (const FigureGroup& group : RequestedFigureGroups()) {
    if (Written(group, request)) requested_.push_back(&group);
  }
}

void CsvRows::AppendHeader(std::string& out) const {
  bool first = true;
  for (const DesignValue& value : kDesignValues) {
    AppendField(out, std::string_view(&value.letter, 1), first);
  }
  for (const FigureGroup& group : kDesignFigureGroups) AppendKeys(out, group, first);
  AppendField(out, kWireWarningKey.csv, first);
  AppendField(out, kResultsInvalidKey.csv, first);
  for (const FigureGroup* group : requested_) {
    if (group->states_limit) {
      AppendField(out, kLimitKindKey.csv, first);
      AppendField(out, kLimitWattsKey.csv, first);
    }
    AppendKeys(out, *group, first);
  }
  out += '\n';
}

void CsvRows::Append(std::string& out, const DesignRow& row) {
  bool first = true;
  for (std::size_t i = 0; i < row.typed.size(); ++i) {
    // Written with -0 as 0, since a design value of "-0" reads as a sign
    // where there is none; so 0 and -0 may share their text.
    if (!typed_known_ || row.typed[i] != typed_[i]) {
      typed_[i] = row.typed[i];
      typed_text_[i] = ShortestText(row.typed[i] + 0.0);
    }
    AppendField(out, typed_text_[i], first);
  }
  typed_known_ = true;
  for (const FigureGroup& group : kDesignFigureGroups) AppendValues(out, group, row, first);
  AppendField(out, row.wire_warning ? "1" : "0", first);
  AppendField(out, row.results_invalid ? "1" : "0", first);
  for (const FigureGroup* group : requested_) {
    if (group->states_limit) {
      AppendField(out, limit_->figure->kind, first);
      AppendNumber(out, limit_->watts, first);
    }
    AppendValues(out, *group, row, first);
  }
  out += '\n';
}

}  // namespace varlock
