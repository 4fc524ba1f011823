#include "process_tree.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lumbo::linux_test {

namespace {

// The fields of /proc/<pid>/stat after the command name, which may hold
// spaces and parentheses itself.
std::vector<std::string> stat_fields(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto end_of_name = text.rfind(')');
    std::vector<std::string> fields;
    if (end_of_name == std::string::npos) {
        return fields;
    }
    std::istringstream rest(text.substr(end_of_name + 2));
    for (std::string field; rest >> field;) {
        fields.push_back(field);
    }
    return fields;
}

// A process and every process below it, read from /proc.
std::vector<pid_t> process_tree(pid_t root)
{
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto fields = stat_fields(static_cast<pid_t>(std::stol(name)));
        // Field 4 of the file, the parent, is the second after the name.
        if (fields.size() > 1) {
            children.emplace(static_cast<pid_t>(std::stol(fields[1])), static_cast<pid_t>(std::stol(name)));
        }
    }
    std::vector<pid_t> tree{root};
    for (std::size_t index = 0; index < tree.size(); ++index) {
        const auto [first, last] = children.equal_range(tree[index]);
        for (auto it = first; it != last; ++it) {
            tree.push_back(it->second);
        }
    }
    return tree;
}

} // namespace

std::uint64_t tree_cpu_ticks(pid_t root)
{
    std::uint64_t ticks = 0;
    for (const pid_t pid : process_tree(root)) {
        const auto fields = stat_fields(pid);
        // utime and stime are fields 14 and 15 of the file.
        if (fields.size() > 12) {
            ticks += std::stoull(fields[11]) + std::stoull(fields[12]);
        }
    }
    return ticks;
}

std::uint64_t tree_pss_kb(pid_t root)
{
    std::uint64_t total = 0;
    for (const pid_t pid : process_tree(root)) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string line; std::getline(file, line);) {
            if (line.rfind("Pss:", 0) == 0) {
                total += std::stoull(line.substr(4));
                break;
            }
        }
    }
    return total;
}

} // namespace lumbo::linux_test
