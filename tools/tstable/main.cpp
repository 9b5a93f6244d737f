// sorvenna-tstable IN.ts OUT.cpp FUNCTION: the finished messages of a Qt
// Linguist file as a C++ table (TranslationTable.h), so that a program
// without Qt carries the translation. Run by the build, never installed.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "FileStream.h"
#include "TsTable.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: sorvenna-tstable IN.ts OUT.cpp FUNCTION\n");
        return 2;
    }
    const std::string in = argv[1], out = argv[2], function = argv[3];
    try {
        std::ifstream file(in, std::ios::binary);
        if (!file) throw std::runtime_error("cannot be read");
        const std::string xml{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (file.bad()) throw std::runtime_error("cannot be read");
        const std::string source = TsTableSource(ReadTsMessages(xml), function);
        try {
            SaveFileAtomically(out, [&](TStream& s) { s.WriteBuffer(source.data(), source.size()); });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sorvenna-tstable: %s\n", e.what());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorvenna-tstable: %s: %s\n", in.c_str(), e.what());
        return 1;
    }
    return 0;
}
