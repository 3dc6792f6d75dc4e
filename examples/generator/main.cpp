// make_example_cases DATA_FOLDER OUTPUT_FOLDER: writes the column and exchanger
// example cases (examples/columns/*.vxw) from the component data in
// DATA_FOLDER, each stream at the property engine's flash state and each duty
// the enthalpy balance of its block.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "cases.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_example_cases DATA_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    struct Case {
        const char* file;
        std::string (*write)(const std::string&);
    };
    const Case cases[] = {
        {"refinery_column.vxw", qv::examples::RefineryColumnCase},
        {"column_network.vxw", qv::examples::ColumnNetworkCase},
        {"shortcut_columns.vxw", qv::examples::ShortcutColumnsCase},
        {"exchangers.vxw", qv::examples::ExchangersCase},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(argv[2]) + "/" + c.file;
        try {
            const std::string text = c.write(argv[1]);
            std::ofstream out(path, std::ios::binary);
            out << text;
            if (!out.flush()) {
                std::fprintf(stderr, "make_example_cases: cannot write %s\n", path.c_str());
                return 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "make_example_cases: %s: %s\n", c.file, e.what());
            return 1;
        }
    }
    return 0;
}
