/*
 * Fills the year list from the local calendar year and turns the selected text back into a number,
 * with 0 standing for no year.
 */
#include "accounts/CreateAccountYearDropdown.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <string>

#include "accounts/AuthText.h"

namespace Orv::Authentication {

int CreateAccountYearDropdown::CurrentYear() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts from 1900, so 124 means 2024.
    return local.tm_year + 1900;
}

std::int32_t CreateAccountYearDropdown::ReadNumber(const std::string& option) {
    std::int32_t value = 0;
    const char* end = option.data() + option.size();
    const auto [rest, error] = std::from_chars(option.data(), end, value);
    // The whole text must be digits: "1990" gives 1990, while "1990a" stops early and gives 0.
    return error == std::errc() && rest == end && !option.empty() ? value : 0;
}

void CreateAccountYearDropdown::InitializeOptions() {
    options.clear();
    options.push_back(AuthText::Get("YearOfBirth"));
    const int year = CurrentYear();
    // In 2024 this runs from 2006 down to 1924, 83 years after the placeholder.
    for (int y = year - MIN_AGE; y >= year - MAX_AGE; --y) options.push_back(std::to_string(y));
}

std::int32_t CreateAccountYearDropdown::GetYear() {
    return ReadNumber(GetSelectedOption());
}

}  // namespace Orv::Authentication
