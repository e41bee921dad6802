#pragma once

namespace dxfclean::cli {

// Makes memory freed by one step serve the next instead of going back to the system. Called once
// at the start of the batch tool, before anything is allocated on other threads.
void keep_freed_memory();

}  // namespace dxfclean::cli
