#pragma once

// Outside a login session (cron, su, a container) XDG_RUNTIME_DIR is not set, and Qt
// GUI warns about it on standard error each time it starts, though it then uses
// /tmp/runtime-USER by itself. This names that folder beforehand (made private to this
// user if it is missing), so the warning stays for a real problem: a folder of that name
// that another user owns or others may read. Call before the application object exists.
void PrepareRuntimeFolder();
