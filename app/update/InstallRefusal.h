#pragma once

// Why nothing may be changed in a program folder: the one answer that the
// folder rule, the installation lock and the installation give.
enum class TInstallRefusal {
    None,
    // Users other than the caller may write the program folder, or rename in
    // a folder above it (platform::folderOpenToOthersOnTheWay).
    OpenToOthers,
    // Users other than the caller may write a folder inside the program
    // folder that the update writes into (platform::callerAloneMayChange).
    SubfolderOpenToOthers,
    // The caller may not write the program folder.
    NotWritable,
    // The program folder cannot be found.
    NoFolder,
    // Another installation or a start's recovery holds the folder's lock.
    Held,
    // The program folder is another user's: only its owner changes it, root
    // included (the failure names the owner).
    NotOwner,
    // The program folder's file system cannot exchange two names, which
    // every rollback needs.
    NoExchange,
    // The lock cannot be taken, or what stands at its name is no lock file
    // (the failure says why, or names the entry).
    Failed,
};
