// The designs of the tests' common fixture (tests/fixtures/designs.json),
// which the end-to-end tests read too: the values as typed, and the figures
// expected by their places in calc --format json ("results.coil_q",
// "emrp_W", "warnings.wire"), numbers as text with the digits expected.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/design_row.hpp"
#include "model/design_values.hpp"

namespace varlock::testing {

struct FixtureDesign {
  std::string name;
  std::string about;
  std::vector<std::string> typed;  // "T=31", in the order of kDesignValues
  nlohmann::json expected;         // by key

  TypedDesign Typed() const {
    TypedDesign values{};
    for (const std::string& entry : typed) {
      values[kDesignLetters.find(entry[0])] = std::stod(entry.substr(2));
    }
    return values;
  }
  // The expected digits of a figure; fails the test where the fixture lacks it.
  std::string Digits(const std::string& key) const {
    if (!expected.contains(key)) throw std::out_of_range("the fixture's " + name + " lacks " + key);
    return expected.at(key).get<std::string>();
  }
  bool Flag(const std::string& key) const { return expected.at(key).get<bool>(); }
};

inline const std::vector<FixtureDesign>& FixtureDesigns() {
  static const std::vector<FixtureDesign> designs = [] {
    std::ifstream file(VARLOCK_FIXTURE_DESIGNS);
    if (!file) throw std::runtime_error("cannot read " VARLOCK_FIXTURE_DESIGNS);
    const nlohmann::json fixture = nlohmann::json::parse(file);
    std::vector<FixtureDesign> all;
    for (const nlohmann::json& design : fixture.at("designs")) {
      FixtureDesign d{design.at("name"), design.at("about"), {}, design.at("expected")};
      for (const DesignValue& value : kDesignValues) {
        const std::string letter(1, value.letter);
        d.typed.push_back(letter + "=" + design.at("typed").at(letter).get<std::string>());
      }
      all.push_back(std::move(d));
    }
    return all;
  }();
  return designs;
}

// Names the cases of a test over the fixture's designs.
struct FixtureDesignName {
  std::string operator()(const ::testing::TestParamInfo<FixtureDesign>& design) const {
    return design.param.name;
  }
};

}  // namespace varlock::testing
