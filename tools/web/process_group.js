// Stops a browser started detached, in a process group of its own: its
// helper processes share the group, which is ended as a whole, so that none
// is left writing into the profile.
'use strict';
const fs = require('fs');

const kGraceMs = 5000;

// Whether a process of the group still runs. A helper that has ended is
// left to whoever inherits it, which may reap it only seconds later: such a
// zombie writes nothing, so it does not count.
function groupAlive(pid) {
  if (!fs.existsSync('/proc/self/stat')) {
    try {
      process.kill(-pid, 0);
      return true;
    } catch {
      return false;
    }
  }
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'latin1');
    } catch {
      continue;
    }
    // After the command's name in parentheses: state, parent, group.
    const [state, , group] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(group) === pid && state !== 'Z') return true;
  }
  return false;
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
