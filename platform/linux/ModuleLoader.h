// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Orvalin's own modules (the network module, the keyring module) hold the parts that bring libraries start-up
// does without; the program opens one when it first needs it. Each answers the build stamp it was compiled
// with, and the program refuses one whose stamp is not its own before calling anything else in it.
namespace ModuleLoader {
/// The place of the module of that file name relative to the running program: a folder beside the program's,
/// the same in the build tree and under any prefix.
QString installedPath(const char* fileName);

/// What each module's stamp function is: it answers the build stamp the module was compiled with, the version
/// and a digest of the interface between the two sides.
using StampFunction = const char* (*)();

/// A module's entry point, or why there is none.
struct Entry {
    QFunctionPointer function = nullptr;
    QString error;
};

/// Loads the module at path, checks that the function named stampSymbol answers stamp, and resolves
/// entrySymbol. A module once loaded stays mapped for the rest of the run: the objects it made may be called
/// into until the very end.
Entry load(const QString& path, const char* stampSymbol, const char* stamp, const char* entrySymbol);
} // namespace ModuleLoader
