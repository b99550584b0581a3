#pragma once
// Moving and copying files and folders for the Move or Copy File step. Nothing is ever
// overwritten or merged: a taken name gets a number, and an item that appears at the chosen
// name meanwhile makes the step fail rather than be replaced.
#include <string>
#include <string_view>

namespace brindlet::Builtins::FileOps {

// Where an item at `source` (a normalised path) goes for the destination setting `to`: into
// `to` keeping its name when `to` is a folder, ends with "/", or does not exist, has no
// extension and the source has one; else `to` itself. A taken name gets " 2", " 3" … before
// its extension ("report 2.pdf", "archive.tar 2.gz", "Notes 2").
std::string destination(std::string_view source, std::string_view to);

// Copies (or moves) the item at the source setting to its destination, making missing
// folders above it, and gives the destination. Throws BrindletError: "<source> doesn't exist",
// or what the file system refused. A failed copy leaves nothing of itself behind.
std::string perform(bool copy, std::string_view from, std::string_view to);

}  // namespace brindlet::Builtins::FileOps
