#pragma once
// The user's insert, update and delete rights, as the browse and detail forms read them.
namespace morva::framework {

struct Direitos {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;
};

// Runs the rights statement on "Data_Base"; a flag is set exactly where its column equals 1
// (null reads as 0). Errors propagate.
Direitos leDireitos();

} // namespace morva::framework
