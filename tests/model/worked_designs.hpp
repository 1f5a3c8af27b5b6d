// The two worked designs of the model, as the entry stores them.
#pragma once

#include "model/design_parameters.hpp"

namespace varlock::testing {

// The worked design: a 31 m top 10 m high on a 10.4 m feeder, thirty 30 m
// radials in average soil, a 300 x 200 mm former, 100 W at 137 kHz.
inline DesignParameters WorkedDesign() {
  DesignParameters d;
  d.TopLength = 31;
  d.TopHeight = 10;
  d.FeederLength = 10.4;
  d.WireDiameter = 2;
  d.FeederSpacing = 25;
  d.RadialCount = 30;
  d.RadialLength = 30;
  d.RadialDiameter = 2;
  d.BurialDepth = 50;
  SetSoil(d, 3);
  d.FormerLength = 300;
  d.FormerDiameter = 200;
  d.Frequency = 0.137;
  d.TxPower = 100;
  return d;
}

// A 40 m top 12 m high on a 12 m feeder, twenty 20 m radials, a 300 x 150 mm
// former, 100 W at 136 kHz.
inline DesignParameters SecondDesign(double frequency_khz = 136) {
  DesignParameters d;
  d.TopLength = 40;
  d.TopHeight = 12;
  d.FeederLength = 12;
  d.WireDiameter = 2;
  d.FeederSpacing = 100;
  d.RadialCount = 20;
  d.RadialLength = 20;
  d.RadialDiameter = 2;
  d.BurialDepth = 50;
  SetSoil(d, 3);
  d.FormerLength = 300;
  d.FormerDiameter = 150;
  d.Frequency = frequency_khz / 1000;
  d.TxPower = 100;
  return d;
}

}  // namespace varlock::testing
