#pragma once
// New moons and the sun's apparent longitude, computed with libnova's VSOP87
// (sun) and ELP 2000-82B (moon) series. libnova gives both in the frame of
// the J2000 ecliptic and equinox; the apparent longitude of date needs the
// precession to the date's ecliptic and equinox, the nutation in longitude
// and the annual aberration added.
//
// Times: the series run on Terrestrial Time (a Julian ephemeris day, JDE);
// the calendar runs on civil time. ΔT = TT − UT comes from the polynomials
// of Espenak and Meeus (NASA's eclipse canon), which follow the measured
// values to within a few seconds over 1900–2024 and extrapolate beyond.

namespace lunar {

// ΔT in seconds for a decimal year.
double deltaT(double year);
// Julian ephemeris day of a Julian day on Universal Time, and back.
double toJde(double jdUt);
double toUt(double jde);

// Apparent geocentric longitude of the sun, of date, in degrees [0, 360).
double apparentSolarLongitude(double jde);
// Apparent geocentric longitude of the moon, of date, in degrees [0, 360).
double apparentLunarLongitude(double jde);

// The JDE of the new moon nearest to the given JDE (within half a lunation).
double newMoonNear(double jde);
// The JDE at which the sun's apparent longitude reaches the given multiple
// of 15 degrees, nearest to the given JDE (within half a year).
double solarLongitudeTime(double longitude, double nearJde);

// The civil day, as a Julian day number, on which a moment (JDE) falls in
// China's standard time, UTC+8.
long chinaDay(double jde);
// "yyyy-MM-dd HH:mm:ss" of a moment (JDE) in UTC+8.
const char* chinaTimeText(double jde);

// Julian day number of a Gregorian date, and back.
long dayNumber(int year, int month, int day);
void civilDate(long dayNumber, int& year, int& month, int& day);

} // namespace lunar
