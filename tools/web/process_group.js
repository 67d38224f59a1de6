// Stops a browser started detached, in a process group of its own: its
// helper processes share the group, which is ended as a whole, so that none
// is left writing into the profile.
'use strict';

const kGraceMs = 5000;

function groupAlive(pid) {
  try {
    process.kill(-pid, 0);
    return true;
  } catch {
    return false;
  }
}

// `exited` resolves when the group's leader has ended; SIGKILL follows a
// SIGTERM the group has not obeyed within the grace.
async function stopProcessGroup(pid, exited) {
  if (groupAlive(pid)) process.kill(-pid, 'SIGTERM');
  for (let waited = 0; groupAlive(pid) && waited < kGraceMs; waited += 50) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  if (groupAlive(pid)) process.kill(-pid, 'SIGKILL');
  await exited;
}

module.exports = { stopProcessGroup };
