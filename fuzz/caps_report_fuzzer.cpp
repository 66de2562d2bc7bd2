// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Any capability records and volume word, as a broken or hostile driver might fill them, through
// the capabilities report: it stays within its area, comes back terminated, and reads no name past
// its 31st character, also when the driver left no terminator in the name.
//
// Input: the output record's 52 bytes, the input record's 48, the volume word's 4; bytes the
// input does not reach are zero.

#include "audio/device_caps_report.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

// The characters of a name the report may read; the last byte of the name field is out of bounds.
constexpr std::size_t kReadableNameChars = kDeviceNameChars - 1;

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// A record in a heap block of exactly its size, filled from the input, with the last byte of its
// name poisoned: a read past the record or past the name's 31st character stops the run.
template <typename Record> class GuardedRecord {
public:
    GuardedRecord(const std::uint8_t*& data, std::size_t& size)
        : record_(static_cast<Record*>(::operator new(sizeof(Record))))
    {
        std::memset(record_, 0, sizeof(Record));
        const std::size_t taken = std::min(size, sizeof(Record));
        std::memcpy(record_, data, taken);
        data += taken;
        size -= taken;
        name_.assign(record_->szPname, strnlen(record_->szPname, kReadableNameChars));
        ASAN_POISON_MEMORY_REGION(lastNameByte(), 1);
    }
    ~GuardedRecord()
    {
        ASAN_UNPOISON_MEMORY_REGION(lastNameByte(), 1);
        ::operator delete(record_);
    }
    GuardedRecord(const GuardedRecord&) = delete;
    GuardedRecord& operator=(const GuardedRecord&) = delete;

    const Record& record() const { return *record_; }
    // The name as the report must show it: up to the terminator or the 31st character.
    const std::string& name() const { return name_; }

private:
    char* lastNameByte() { return record_->szPname + kReadableNameChars; }

    Record* record_;
    std::string name_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const GuardedRecord<WAVEOUTCAPSA> out(data, size);
    const GuardedRecord<WAVEINCAPSA> in(data, size);
    DWORD volume = 0;
    std::memcpy(&volume, data, std::min(size, sizeof volume));

    const std::string report = buildDeviceCapsReport(out.record(), volume, in.record());

    require(report.size() <= kLongestReportChars, "report within its longest length");
    require(report.find('\0') == std::string::npos, "report holds no terminator before its end");
    require(report.c_str()[report.size()] == '\0', "report terminated");
    require(!report.empty() && report.back() == '\n', "report ends with a line break");

    // Nothing but the names comes from the records' text, so each name shows whole and alone on
    // its line: a name read too far would bring characters of the fields behind it.
    const std::string outLine = "WaveOut driver: " + out.name() + "\n";
    require(report.compare(0, outLine.size(), outLine) == 0, "output name whole and alone");
    constexpr std::string_view kInHeading = "\nWaveIn driver: ";
    const std::size_t inStart = report.find(kInHeading, outLine.size());
    require(inStart != std::string::npos, "input section present");
    const std::string inLine = std::string(kInHeading) + in.name() + "\n";
    require(report.compare(inStart, inLine.size(), inLine) == 0, "input name whole and alone");
    return 0;
}
