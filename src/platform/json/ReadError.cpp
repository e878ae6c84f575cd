/*
 * Gathers the cause and place of a failed read and turns them into one log line. AddKey and
 * AddIndex append path parts from the innermost level outwards, and Where walks them backwards to
 * give a path that starts at the root.
 */
#include "platform/json/ReadError.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <memory>

#include "platform/log/Log.h"

namespace zt::json {

bool ReadError::Fail(std::string what) {
    if (!failed_) {
        failed_ = true;
        what_ = std::move(what);
    }
    return false;
}

bool ReadError::Expected(std::string_view wanted, JsonKind got) {
    std::string what = "expected ";
    what.append(wanted).append(", got ").append(KindName(got));
    return Fail(std::move(what));
}

void ReadError::AddKey(std::string_view key) {
    path_.emplace_back(key);
}

void ReadError::AddIndex(std::size_t index) {
    // Built by hand: g++ 12 warns falsely (-Wrestrict) about "[" + std::to_string(index).
    char buffer[24];
    buffer[0] = '[';
    // A 64-bit index has at most 20 digits, so with both brackets it needs 22 of the 24 bytes.
    char* end = std::to_chars(buffer + 1, buffer + sizeof buffer - 1, index).ptr;
    *end++ = ']';
    path_.emplace_back(buffer, end);
}

std::string ReadError::Where() const {
    std::string where;
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
        // An index joins without a dot: stored "bet", "[3]", "data" grows from "data" to "data[3]"
        // to "data[3].bet".
        if (!where.empty() && (*it)[0] != '[') where.push_back('.');
        where.append(*it);
    }
    return where;
}

void LogReadFailure(const std::type_info& type, std::string_view where, std::string_view what) {
    int status = 0;
    // The demangled name comes from malloc, hence std::free; if demangling fails, the raw type
    // name is logged.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string line = "JSON read failed for ";
    line.append(status == 0 && demangled ? demangled.get() : type.name());
    if (!where.empty()) line.append(" at '").append(where).append("'");
    line.append(": ").append(what);
    Log::Error(line);
}

}  // namespace zt::json
