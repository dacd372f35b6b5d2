/*
 * Computes the apparent longitudes of the sun and moon from libnova's J2000 positions, finds the
 * moments of new moon and of given solar longitudes, and converts between ephemeris time,
 * universal time, UTC+8 civil days and Gregorian dates. Both longitude functions carry libnova's
 * position to the equinox of date and add nutation; the sun also gets a small FK5 offset and
 * aberration. newMoonNear and solarLongitudeTime hand these to one Newton solver. Callers pass
 * JDE; chinaDay and chinaTimeText go back through toUt before taking the UTC+8 day.
 */
#include "astronomy.h"

#include <libnova/libnova.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lunar {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kArcsec = 1.0 / 3600.0;
constexpr double kJ2000 = 2451545.0;

// fmod keeps the sign of its argument, so -30 comes out as -30 and is moved to 330; results lie in
// [0, 360).
double normalized(double degrees) {
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// -180 .. 180
double signedAngle(double degrees) {
    // For example, 350 becomes -10 and 180 stays 180.
    double d = normalized(degrees);
    return d > 180.0 ? d - 360.0 : d;
}

// Uses years of 365.25 days from J2000, so kJ2000 + 365.25 gives 2001.0.
double yearOf(double jd) { return 2000.0 + (jd - kJ2000) / 365.25; }

// Ecliptic longitude of the J2000 ecliptic and equinox carried to the
// ecliptic and equinox of date (Meeus, Astronomical Algorithms, 21.5 and
// 21.6, with the starting epoch J2000).
double precessedLongitude(double jde, double longitude, double latitude) {
    // t counts Julian centuries from J2000; the three angles are built in arcseconds, then scaled
    // to degrees and to radians.
    const double t = (jde - kJ2000) / 36525.0;
    const double eta = (47.0029 * t - 0.03302 * t * t + 0.000060 * t * t * t) * kArcsec * kRad;
    const double bigPi = (174.876384 + (-869.8089 * t + 0.03536 * t * t) * kArcsec) * kRad;
    const double p = (5029.0966 * t + 1.11113 * t * t - 0.000006 * t * t * t) * kArcsec * kRad;
    const double l = longitude * kRad, b = latitude * kRad;
    const double a = std::cos(eta) * std::cos(b) * std::sin(bigPi - l) - std::sin(eta) * std::sin(b);
    const double c = std::cos(b) * std::cos(bigPi - l);
    return normalized((p + bigPi - std::atan2(a, c)) / kRad);
}

double nutationInLongitude(double jde) {
    ln_nutation n;
    ln_get_nutation(jde, &n);
    return n.longitude; // degrees
}

} // namespace

double deltaT(double y) {
    // Before 1860 ΔT is held constant; each later branch is a polynomial in years from its own
    // reference year, and from 2050 on it is a quadratic in centuries from 1820.
    if (y < 1860) return 7.62;
    if (y < 1900) {
        const double t = y - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * std::pow(t, 4) +
               std::pow(t, 5) / 233174;
    }
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * std::pow(t, 4);
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * std::pow(t, 4) +
               0.00002373599 * std::pow(t, 5);
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

// toUt looks ΔT up at the JDE's year, not the UT's, so the pair are inverse only to within ΔT's
// change across that shift of about a minute.
double toJde(double jdUt) { return jdUt + deltaT(yearOf(jdUt)) / 86400.0; }

double toUt(double jde) { return jde - deltaT(yearOf(jde)) / 86400.0; }

double apparentSolarLongitude(double jde) {
    ln_helio_posn earth; // the sun seen from the earth: libnova turns the earth's position round
    ln_get_solar_geom_coords(jde, &earth);
    const double ofDate = precessedLongitude(jde, earth.L, earth.B);
    // Both corrections are in arcseconds turned into degrees; the aberration shrinks as the
    // distance earth.R grows.
    const double fk5 = -0.09033 * kArcsec;
    const double aberration = -20.4898 * kArcsec / earth.R;
    return normalized(ofDate + fk5 + nutationInLongitude(jde) + aberration);
}

double apparentLunarLongitude(double jde) {
    ln_lnlat_posn moon;
    ln_get_lunar_ecl_coords(jde, &moon, 0);
    // The moon gets precession and nutation but no aberration term.
    return normalized(precessedLongitude(jde, moon.lng, moon.lat) + nutationInLongitude(jde));
}

namespace {

// Newton's method on f(jde) = 0 with a numerical derivative; f is an angle
// difference in degrees, wrapped to -180 .. 180.
template <class F>
double solve(F f, double jde) {
    // At most 60 iterations; a step under 1e-9 day, about 86 microseconds, counts as converged.
    for (int i = 0; i < 60; ++i) {
        const double value = f(jde);
        // A central difference over ±1e-3 day (86.4 s); wrapping f keeps it continuous near the
        // root while the start lies within 180 degrees of it.
        const double h = 1e-3;
        const double slope = (f(jde + h) - f(jde - h)) / (2 * h);
        const double step = value / slope;
        jde -= step;
        if (std::fabs(step) < 1e-9) return jde;
    }
    std::fprintf(stderr, "no convergence near JDE %.5f\n", jde);
    std::abort();
}

} // namespace

double newMoonNear(double jde) {
    // f is zero when the moon's longitude equals the sun's.
    return solve([](double t) { return signedAngle(apparentLunarLongitude(t) - apparentSolarLongitude(t)); }, jde);
}

double solarLongitudeTime(double longitude, double nearJde) {
    return solve([longitude](double t) { return signedAngle(apparentSolarLongitude(t) - longitude); }, nearJde);
}

// Adding 8/24 moves to UTC+8 and 0.5 moves the day boundary from noon to midnight; for example UT
// 2451544.5 becomes 2451545.33, which floors to day 2451545.
long chinaDay(double jde) { return long(std::floor(toUt(jde) + 8.0 / 24.0 + 0.5)); }

const char* chinaTimeText(double jde) {
    // The text lives in one static buffer, so each call overwrites the text of the previous one.
    static char text[64];
    const double local = toUt(jde) + 8.0 / 24.0 + 0.5;
    const long day = long(std::floor(local));
    // Cut, not rounded, so that the day shown is the day chinaDay() gives.
    const long seconds = long(std::floor((local - day) * 86400.0));
    int y, m, dd;
    civilDate(day, y, m, dd);
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld:%02ld", y, m, dd, seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

long dayNumber(int year, int month, int day) {
    // a is 1 for January and February, so years count from March and the leap day falls last;
    // 2000-01-01 gives 1 + 306 + 2481635 + 1699 − 67 + 16 − 32045 = 2451545.
    const long a = (14 - month) / 12;
    const long y = year + 4800 - a;
    const long m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

void civilDate(long jdn, int& year, int& month, int& day) {
    // Undoes dayNumber: b counts 146097-day 400-year cycles, d 1461-day four-year cycles, m the
    // month from March; m / 10 is 1 for January and February, which belong to the next year.
    const long a = jdn + 32044;
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    day = int(e - (153 * m + 2) / 5 + 1);
    month = int(m + 3 - 12 * (m / 10));
    year = int(100 * b + d - 4800 + m / 10);
}

} // namespace lunar
