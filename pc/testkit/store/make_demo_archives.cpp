// Build tool: packs the demonstration game into one ZIP per downloadable game of the seed.
// usage: make_demo_archives <seed.json> <demo-game program> <output folder>
// Each archive holds the launch file (the program, executable), "game.txt" with the title
// beside it, and a stored "LISEZMOI.txt" at the top.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "testkit/zip/zip_writer.hpp"

namespace {

using zumi::testkit::ZipEntry;
using zumi::testkit::ZipMethod;

// Reads the whole file as bytes. An open failure throws, which main turns into exit code 1.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Entries come in this order: the stored readme, a folder entry for each ancestor of the launch
// path, then game.txt and the executable.
std::vector<ZipEntry> game_entries(const nlohmann::json& game, const std::string& program) {
    const std::string title = game.at("title").get<std::string>();
    const std::filesystem::path launch = game.at("download").at("launch").get<std::string>();
    std::vector<ZipEntry> entries;
    entries.push_back(
        {"LISEZMOI.txt",
         title + "\nJeu de démonstration de Zumi Store, pour essayer l'installation.\n",
         ZipMethod::stored});
    std::filesystem::path folder;
    // For launch "bin/x64/game", this adds folders "bin" and "bin/x64", and then
    // "bin/x64/game.txt" beside the program.
    for (const auto& part : launch.parent_path()) {
        folder /= part;
        entries.push_back(zumi::testkit::zip_folder(folder.generic_string()));
    }
    const std::string beside =
        launch.parent_path().empty() ? "" : launch.parent_path().generic_string() + "/";
    entries.push_back({beside + "game.txt", title + "\n"});
    entries.push_back(zumi::testkit::zip_executable(launch.generic_string(), program));
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_demo_archives <seed.json> <demo-game program> <output folder>\n";
        return 2;
    }
    try {
        const auto seed = nlohmann::json::parse(read_file(argv[1]));
        const std::string program = read_file(argv[2]);
        const std::filesystem::path out = argv[3];
        std::filesystem::create_directories(out);
        for (const auto& game : seed.at("games")) {
            // Games with no download, or a null one, get no archive. A download without "archive"
            // throws from at() and ends the run.
            if (!game.contains("download") || game["download"].is_null()) continue;
            const std::string zip = zumi::testkit::build_zip(game_entries(game, program));
            const auto target = out / game["download"].at("archive").get<std::string>();
            // The archive is written under "<name>.tmp" and only renamed into place after a
            // checked write and flush. An interrupted run therefore never leaves a partial file
            // under the final name.
            const auto temp = std::filesystem::path(target).concat(".tmp");
            std::ofstream file(temp, std::ios::binary);
            if (!file.write(zip.data(), static_cast<std::streamsize>(zip.size())) || !file.flush())
                throw std::runtime_error("cannot write " + temp.string());
            // Closed before renaming so all bytes are in the file that gets moved.
            file.close();
            std::filesystem::rename(temp, target);
        }
    } catch (const std::exception& e) {
        std::cerr << "make_demo_archives: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
