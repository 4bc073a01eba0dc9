// wsgen: turns the contract data files into the typed C++ classes and the
// registration tables of each unit, after checking them.
//
//   wsgen --out <dir> --include-prefix <prefix> --chunks <n> --namespaces <file> --stamp <file> <unit.wsd>...
//
// Units may copy only from units named before them. Files whose text is
// unchanged are not rewritten.

#include "CodeEmitter.h"
#include "ContractModel.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Reads in binary so the text arrives byte for byte; a file that cannot be opened throws, which
// main turns into exit code 1.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw wsgen::Error(path + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares the whole existing file with the new text and returns early on a match, which keeps the
// old modification time. A missing file skips the comparison and is created.
void writeIfChanged(const std::filesystem::path& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream s;
        s << in.rdbuf();
        if (s.str() == text)
            return;
    }
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            throw wsgen::Error(path.string() + ": cannot be written");
    }
    std::filesystem::rename(tmp, path);
}

} // namespace

int main(int argc, char** argv)
{
    std::string outDir, prefix, namespacesFile, stamp;
    int chunks = 1;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference and advances it, so the loop steps over the value: with
        // "--chunks 4" at i = 1 it returns argv[2] and the loop resumes at 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "wsgen: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out")
            outDir = value();
        else if (a == "--include-prefix")
            prefix = value();
        else if (a == "--chunks")
            chunks = std::stoi(value());
        else if (a == "--namespaces")
            namespacesFile = value();
        else if (a == "--stamp")
            stamp = value();
        else
            files.push_back(a);
    }
    // The prefix and stamp may be left out, and chunks defaults to 1. Usage errors return 2,
    // failures during generation 1.
    if (outDir.empty() || namespacesFile.empty() || files.empty() || chunks < 1) {
        std::cerr << "usage: wsgen --out <dir> [--include-prefix <p>] [--chunks <n>] --namespaces <file> [--stamp <file>] "
                     "<unit.wsd>...\n";
        return 2;
    }
    try {
        auto namespaces = wsgen::parseNamespaces(readFile(namespacesFile), namespacesFile);
        std::vector<wsgen::UnitDef> units;
        std::vector<std::string> names;
        for (const auto& f : files) {
            wsgen::UnitDef u = wsgen::parseUnit(readFile(f), f);
            // Sees only the units already pushed, so the order of files on the command line
            // matters.
            wsgen::resolveUnit(u, units, namespaces);
            // The name must be copied before the move on the next line empties u.
            names.push_back(u.name);
            units.push_back(std::move(u));
        }
        // Output starts only after every unit has been parsed and resolved, so an error in the
        // last input leaves the directory untouched.
        std::filesystem::path dir(outDir);
        std::filesystem::create_directories(dir);
        for (const auto& u : units)
            for (const auto& g : wsgen::emitUnit(u, chunks, prefix))
                writeIfChanged(dir / g.name, g.text);
        auto ns = wsgen::emitNamespaces(namespaces);
        writeIfChanged(dir / ns.name, ns.text);
        auto list = wsgen::emitUnitList(names);
        writeIfChanged(dir / list.name, list.text);
        // Written last, and even when no output changed, so the stamp gets a new time while
        // unchanged outputs keep theirs.
        if (!stamp.empty())
            std::ofstream(stamp, std::ios::trunc) << "ok\n";
    } catch (const std::exception& e) {
        std::cerr << "wsgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
