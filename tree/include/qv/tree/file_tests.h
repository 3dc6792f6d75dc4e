// File tests shared by the server and the calculations. None of them logs.
#pragma once

#include <string>

namespace qv {

// False when the path is empty or unreadable, a file of size 0, or a folder
// while `filesOnly` is true.
bool FileUsable(const std::string& path, bool filesOnly);
// True only when another holder keeps the file open without sharing.
bool FileInUse(const std::string& path);
// False only when the existing file cannot be opened for writing (access denied).
bool FileWritable(const std::string& path);

}  // namespace qv
