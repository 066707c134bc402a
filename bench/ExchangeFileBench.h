#pragma once

// The exchange file of the profile benchmarks: 1,000 longitudinal profiles of
// 1,000 stations each, as the CAD plug-in writes it (UTF-16 LE, "%0.13g",
// CR LF); and the thread's processor time (user and system), which a busy
// shared machine distorts less than the clock on the wall.
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <string_view>

inline constexpr int ProfileCount = 1000;
inline constexpr int StationCount = 1000;
inline constexpr int LinesPerStation = 8;

inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Appends an ASCII line as UTF-16 LE with CR LF.
inline void AppendLine(std::string& bytes, std::string_view line) {
    for (const char c : line) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    bytes.append("\r\0\n\0", 4);
}

inline std::string Numbered(const char* prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

inline std::string Real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%0.13g", value);
    return text;
}

// Levels and distances with a surveyor's three decimals, names, some codes,
// a cross-section number on every tenth station and an object on every 50th;
// `profiles` longitudinal profiles.
inline std::string ExchangeFileBytes(int profiles = ProfileCount) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> level(100000, 350000);
    std::uniform_int_distribution<int> distance(1000, 25000);
    const char* codes[] = {"AX", "", "K1 B3", ""};
    std::string bytes("\xFF\xFE");
    AppendLine(bytes, "SORVAN_V9");
    for (const char* line : {"VAR_CFG", "0", "2", "5000", "1200", "", "", "", "Arial;arial.ttf",
                             "Arial;arial.ttf", "Arial;arial.ttf", "Arial;arial.ttf",
                             "Arial;arial.ttf", "CONTINUOUS", "CONTINUOUS", "AXIS", "1"})
        AppendLine(bytes, line);
    for (int p = 0; p < profiles; ++p) {
        for (const std::string& line :
             {std::string("PROFILE"), Numbered("2A", p), std::string("1"), Numbered("PL", p + 1),
              Real(1000.0 * p), std::string("0"), std::string("1"), std::string()})
            AppendLine(bytes, line);
        for (int s = 0; s < StationCount; ++s) {
            const double z = level(random) / 1000.0;
            AppendLine(bytes, Real(z));
            AppendLine(bytes, Real(s + 1 < StationCount ? distance(random) / 1000.0 : 0));
            AppendLine(bytes, Numbered("P", s + 1));
            AppendLine(bytes, codes[s % 4]);
            AppendLine(bytes, s % 10 == 0 ? std::to_string(s / 10 + 1) : std::string());
            const bool object = s % 50 == 25;
            AppendLine(bytes, object ? "1" : "0");
            AppendLine(bytes, object ? Numbered("C", s / 50 + 1) : std::string());
            AppendLine(bytes, Real(object ? z + 1.5 : 0));
        }
        AppendLine(bytes, "END");
    }
    return bytes;
}
