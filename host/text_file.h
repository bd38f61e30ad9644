#pragma once

#include "host.h"

#include <memory>
#include <string>

namespace dk {

// The text file reading of the host: a file named relative to the working directory,
// read field by field as it goes (field rules: config/field_reader.h). Only a regular
// file opens; throws HostError like any step of the reading.
std::unique_ptr<TextFile> openFileOfFields(const std::string& name);

} // namespace dk
