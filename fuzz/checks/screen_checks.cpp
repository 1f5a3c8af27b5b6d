#include "fuzz/checks/screen_checks.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/console.hpp"
#include "fuzz/checks/check.hpp"
#include "model/design_values.hpp"
#include "model/figures.hpp"
#include "model/warnings.hpp"
#include "results/results_panel.hpp"
#include "text/utf8.hpp"

namespace varlock::checks {

namespace {

// An echo takes 7 cells; it may run on to column 41 on the left, where the
// right-hand labels begin in column 42, and to the end of the row on the right.
constexpr FieldPlace Left(int row, int decimals) {
  return {29, row, 7, decimals, 41};
}
constexpr FieldPlace Right(int row, int decimals) {
  return {71, row, 7, decimals, 80};
}

const DesignValue* Named(char letter) {
  return FindDesignValue(letter);
}

const std::array<EchoPlace, kDesignValueCount> kEchoPlaces{{
    {Named('T'), Left(3, 1)},
    {Named('H'), Left(4, 1)},
    {Named('V'), Left(5, 1)},
    {Named('J'), Left(6, 1)},
    {Named('U'), Left(7, 1)},
    {Named('N'), Right(3, 0)},
    {Named('L'), Right(4, 1)},
    {Named('D'), Right(5, 1)},
    {Named('B'), Right(6, 0)},
    {Named('S'), Right(7, 0)},
    {Named('C'), Left(10, 0)},
    {Named('W'), Left(11, 0)},
    {Named('F'), Right(10, 0)},
    {Named('P'), Right(11, 0)},
}};

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string Where(char letter, const FieldPlace& place) {
  return std::string(1, letter) + " at column " + std::to_string(place.column) + ", row " +
         std::to_string(place.row);
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Padded(std::string text, std::size_t size) {
  if (text.size() < size) text.append(size - text.size(), ' ');
  return text;
}

bool IsLetter(char32_t ch) {
  return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
}

bool StartsWith(const Screen& screen, int row, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (screen.At(static_cast<int>(i) + 1, row).ch != static_cast<unsigned char>(text[i])) {
      return false;
    }
  }
  return true;
}

// The entry's message about a mistyped number, which quotes what was typed.
bool QuotesATypedRun(const Screen& screen, int row) {
  return StartsWith(screen, row, " Not a number") || StartsWith(screen, row, " Too large");
}

// The number that an echo shows, when the whole of it reads as one.
bool ReadShownNumber(const std::string& window, double& value) {
  const std::size_t begin = window.find_first_not_of(' ');
  if (begin == std::string::npos) return false;
  const std::string text = window.substr(begin, window.find_last_not_of(' ') + 1 - begin);
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

void CheckCursor(const Screen& screen) {
  const int first = screen.AreaFirstRow();
  const int last = screen.AreaLastRow();
  Check(first >= 1 && first <= last && last <= Screen::kRows, "the area lies on the screen");
  Check(screen.CursorColumn() >= 1 && screen.CursorColumn() <= Screen::kColumns,
        "the cursor's column is on the screen");
  Check(screen.CursorRow() >= first && screen.CursorRow() <= last,
        "the cursor's row is in the current area");
}

void CheckRowCells(const Screen& screen, int row) {
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const Cell& cell = screen.At(column, row);
    if (!(cell.ch == U' ' || IsPrintable(cell.ch)) || cell.text > 15 || cell.background > 7) {
      Fail("every cell shows a printable character in valid colours",
           "cell at column " + std::to_string(column) + ", row " + std::to_string(row) +
               ": character " + std::to_string(cell.ch) + ", colours " + std::to_string(cell.text) +
               " on " + std::to_string(cell.background));
    }
  }
}

void CheckRowText(const Screen& screen, int row) {
  if (row == Screen::kRows) return;
  if (row == Screen::kRows - 1 && QuotesATypedRun(screen, row)) return;
  int column = 1;
  while (column <= Screen::kColumns) {
    if (!IsLetter(screen.At(column, row).ch)) {
      ++column;
      continue;
    }
    char word[8] = {};
    std::size_t length = 0;
    for (; column <= Screen::kColumns && IsLetter(screen.At(column, row).ch); ++column) {
      if (length < sizeof word) {
        word[length] = static_cast<char>(screen.At(column, row).ch | 0x20);  // lower case
      }
      ++length;
    }
    const std::string_view text(word, length <= sizeof word ? length : 0);
    if (text == "nan" || text == "inf" || text == "infinity") {
      Fail("no number on the screen reads nan or inf",
           "row " + std::to_string(row) + ": " + Quoted(screen.RowText(row)));
    }
  }
}

}  // namespace

void CheckCells(const Screen& screen) {
  CheckCursor(screen);
  for (int row = 1; row <= Screen::kRows; ++row) CheckRowCells(screen, row);
}

void CheckNoNonFiniteText(const Screen& screen) {
  for (int row = 1; row <= Screen::kRows; ++row) CheckRowText(screen, row);
}

void ScreenWatch::Look(const Screen& screen) {
  CheckCursor(screen);
  constexpr std::size_t kRowBytes = sizeof(Cell) * static_cast<std::size_t>(Screen::kColumns);
  for (int row = 1; row <= Screen::kRows; ++row) {
    // Equal bytes are equal cells; a difference in padding alone only costs
    // a second look at the row.
    if (looked_ && std::memcmp(&screen.At(1, row), &last_.At(1, row), kRowBytes) == 0) continue;
    CheckRowCells(screen, row);
    CheckRowText(screen, row);
    std::memcpy(&last_.At(1, row), &screen.At(1, row), kRowBytes);
  }
  looked_ = true;
}

std::string Cells(const Screen& screen, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += EncodeUtf8(screen.At(column, row).ch);
  return text;
}

std::string FieldWindow(double value, const FieldPlace& place) {
  return Padded(FieldText(value, place),
                static_cast<std::size_t>(place.last_column - place.column + 1));
}

const EchoPlace& EchoPlaceOf(char letter) {
  for (const EchoPlace& echo : kEchoPlaces) {
    if (echo.value->letter == letter) return echo;
  }
  Fail("a letter of the fourteen entries", std::string(1, letter));
}

void CheckInputEchoes(const Screen& screen, const DesignParameters& design) {
  for (const EchoPlace& echo : kEchoPlaces) {
    const FieldPlace& place = echo.place;
    const std::string shown = Cells(screen, place.row, place.column, place.last_column);
    const DesignValue& value = *echo.value;
    if (value.field == nullptr) {
      const std::string digit(1, static_cast<char>('0' + design.SoilType));
      if (shown != Padded("      " + digit, shown.size())) {
        Fail("the soil digit shown is the soil type stored",
             Where('S', place) + ": shows " + Quoted(shown) + ", stored " + digit);
      }
      continue;
    }
    const double stored = design.*value.field;
    bool agrees = shown == FieldWindow(stored, place);
    if (value.typed_per_held != 1) {
      // The typed kilohertz lie within a few units of the last place of
      // 1000 times the megahertz stored.
      double typed = stored * value.typed_per_held;
      for (int step = 0; step < 4; ++step) typed = std::nextafter(typed, -INFINITY);
      for (int step = 0; step <= 8 && !agrees; ++step, typed = std::nextafter(typed, INFINITY)) {
        agrees = shown == FieldWindow(typed, place);
      }
    } else if (value.when == LimitTime::AfterEcho && stored == value.limit && !agrees) {
      double typed = 0;
      agrees = ReadShownNumber(shown, typed) && typed <= value.limit &&
               shown == FieldWindow(typed, place);
    }
    if (!agrees) {
      Fail("the echo in the input panel agrees with the value stored",
           Where(value.letter, place) + ": shows " + Quoted(shown) + ", stored " + Number(stored));
    }
  }
}

void CheckStoredValues(const DesignParameters& design) {
  for (const DesignValue& value : kDesignValues) {
    if (value.field == nullptr) continue;
    const double stored = design.*value.field;
    if (!std::isfinite(stored) || (value.when != LimitTime::None && stored < value.limit)) {
      Fail("a stored value is a number, at least its lower limit",
           std::string(1, value.letter) + " = " + Number(stored));
    }
  }
  Check(SoilTypeOf(design.SoilType).has_value(), "the soil type is one of the soil table's");
  const SoilKind& soil = SoilTable[static_cast<std::size_t>(design.SoilType - 1)];
  Check(design.SoilResistivity == soil.resistivity && design.SoilPermittivity == soil.permittivity,
        "the soil constants are those of the soil type");
}

void CheckResultsPanel(const Screen& screen, const DesignParameters& design,
                       const DesignResults& results) {
  bool all_finite = true;
  const std::array<double, kResultCount> values = ResultValues(design, results);
  for (std::size_t i = 0; i < values.size(); ++i) {
    FieldPlace place = ResultFieldPlace(i);
    place.row += 12;  // the results panel begins on row 13
    const double value = values[i];
    all_finite = all_finite && std::isfinite(value);
    // Beyond the value's own text the cells show the label line again.
    const std::string label(kResultsLabelLines[static_cast<std::size_t>(place.row - 14)]);
    const std::string text = FieldText(value, place);
    if (!std::isfinite(value) &&
        text != std::string(static_cast<std::size_t>(place.width - 1), ' ') + "-") {
      Fail("a value that is not finite shows as a dash", Quoted(text));
    }
    std::string want = text;
    for (int column = place.column + static_cast<int>(want.size()); column <= place.last_column;
         ++column) {
      const auto index = static_cast<std::size_t>(column - 1);
      want += index < label.size() ? label[index] : ' ';
    }
    const std::string shown = Cells(screen, place.row, place.column, place.last_column);
    if (shown != want) {
      Fail("a result field shows its value, the label line beyond it",
           "row " + std::to_string(place.row) + ", column " + std::to_string(place.column) +
               ": shows " + Quoted(shown) + ", want " + Quoted(want) + " for " + Number(value));
    }
  }
  if (!all_finite) {
    Check(results.Range == RangeFlag::High, "a result that is not finite marks the design invalid");
  }
  std::string warning;
  if (NeedsWireWarning(results)) warning = " " + std::string(kWireWarningText);
  if (ResultsInvalid(results)) warning = " " + std::string(kInvalidWarningText);
  const std::string row = screen.RowText(Screen::kRows - 1);
  if (row != Padded(warning, Screen::kColumns)) {
    Fail("the warning line is the one the design calls for", Quoted(row));
  }
}

void CheckQuitScreen(const Screen& screen) {
  Check(screen.CursorColumn() == 1 && screen.CursorRow() == 1, "Quit leaves the cursor top-left");
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      Check(cell == Cell{U' ', kLightGrey, kBlack, false},
            "Quit leaves the screen blank, light grey on black");
    }
  }
}

}  // namespace varlock::checks
