// The runner of the end-to-end cases written as data: one test per folder of
// QV_CASES_DIR (see case_script.h for what a folder holds).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/case_script.h"

#ifndef QV_CASES_DIR
#define QV_CASES_DIR "cases"
#endif

namespace {

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(QV_CASES_DIR, ec))
    if (e.is_directory()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Case : public ::testing::TestWithParam<std::string> {};

TEST_P(Case, Runs) { e2e::run_case(std::string(QV_CASES_DIR) + "/" + GetParam()); }

INSTANTIATE_TEST_SUITE_P(E2E, Case, ::testing::ValuesIn(case_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
