// Compiles the text form of a data table into its binary form through the game's own
// row classes, so the two forms of a table can never disagree.
//
//   table_compiler <Name.txt> <Name.bytes>
//
// The table name (the file name without its extension) picks the row class. A table
// that does not parse prints the error and writes nothing.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "data/data_table_extension.h"
#include "data/data_table_loader.h"

namespace {

bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Written beside the target and renamed, so an interrupted build never leaves a
// half-written table for the game to load.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const auto temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return error = "cannot write " + temp, false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) return error = "cannot rename " + temp + " to " + path.string() + ": " + ec.message(), false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: table_compiler <Name.txt> <Name.bytes>\n";
    return 2;
  }
  const std::filesystem::path input = argv[1], output = argv[2];
  const std::string tableName = input.stem().string();
  auto name = Vaskel::DataTableExtension::SplitDataTableName(tableName);
  if (!name) {
    std::cerr << input.string() << ": " << Vaskel::DataTableExtension::InvalidNameWarning << "\n";
    return 1;
  }
  const auto* type = Vaskel::FindDataRowTypeByClassName(name->ClassName());
  if (!type) {
    std::cerr << input.string() << ": " << Vaskel::DataTableExtension::MissingRowTypeWarning(name->ClassName()) << "\n";
    return 1;
  }
  std::vector<uint8_t> text;
  if (!ReadFile(input, text)) {
    std::cerr << input.string() << ": cannot read the file\n";
    return 1;
  }
  std::vector<uint8_t> binary;
  int rows = 0;
  std::string error;
  if (!type->compileTable(input.filename().string(), text, binary, rows, error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  if (rows == 0) {
    std::cerr << "error: " << input.filename().string() << " has no rows\n";
    return 1;
  }
  // Read the result back the way the game will, so a writer fault fails the build.
  std::vector<uint8_t> again;
  int rowsAgain = 0;
  if (!type->compileTable(output.filename().string(), binary, again, rowsAgain, error) || rowsAgain != rows ||
      again != binary) {
    std::cerr << "error: " << output.filename().string() << " does not read back as written: " << error << "\n";
    return 1;
  }
  if (!WriteFileAtomically(output, binary, error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  return 0;
}
