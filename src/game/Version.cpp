namespace rb {
/// Version text printed by the command line.
const char* GameVersion() { return "0.1.0"; }
}  // namespace rb
