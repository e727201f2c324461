#pragma once

// Freed memory that the C library keeps. Some work takes tens of megabytes for a moment: a settings
// file parsed or written whole, large pictures decoded to make small ones. Once it is freed, what the
// process kept from that moment sits scattered between the freed pieces, so the C library can hand
// none of it back by itself and an idle process stays as large as its largest moment.
namespace FreedMemory {

// Hands the whole pages of freed memory of every heap back to the system; what is in use stays.
void returnToSystem();

} // namespace FreedMemory
