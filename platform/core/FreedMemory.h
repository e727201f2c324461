#pragma once

// Freed memory that the C library keeps. A settings file parsed or written whole takes tens of
// megabytes for a moment; once it is freed, the values kept from it sit scattered between the freed
// pieces, so the C library can hand none of it back by itself and an idle process stays as large as
// its largest moment.
namespace FreedMemory {

// Hands the whole pages of freed memory of every heap back to the system; what is in use stays.
void returnToSystem();

} // namespace FreedMemory
