#pragma once
// The class-wide game state: every field that outlives a scene lives as a static member of its owner
// class. resetClassWideState() puts every one of them back to its process-start value; tests call it to
// begin "a new process". Add each new class-wide field to it in the same change.

namespace sw {

void resetClassWideState();

} // namespace sw
