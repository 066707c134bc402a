#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// A fuzz target's entry point: 0 when the input kept every rule it checks.
using FuzzTarget = int (*)(const std::uint8_t* data, std::size_t size);

// Runs every file of a fuzzer's seed corpus through its target, as an ordinary
// test: the folder must hold seeds and each must give 0.
void ReplaySeedCorpus(const QString& folder, FuzzTarget target);
