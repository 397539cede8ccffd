#pragma once
// `qel-cli print FILE OUT [--words W...] [--scale S]`: the printed page of FILE as a PDF
// (one landscape page, vector), an SVG or a PNG picture, chosen by OUT's extension.

#include <functional>
#include <string>

namespace qel {

class TGUIDeviceLst;

// `load` loads FILE as qel-cli loads its files and returns the shown circuit, or null after
// telling why it could not. Returns the exit code.
int PrintCommand(int argc, char** argv,
                 const std::function<TGUIDeviceLst*(const std::string&)>& load);

}  // namespace qel
