// Writes the reference table the scheduler's parity test reads (tests/store/data/fsrs-reference.csv).
//
// Run at development time only, from a scratch folder that holds the two reference packages:
//   mkdir -p /tmp/fsrs-oracle && cd /tmp/fsrs-oracle && npm init -y && npm install ts-fsrs @open-spaced-repetition/binding
//   node /path/to/make-table.mjs > /path/to/tests/store/data/fsrs-reference.csv
// Nothing here is needed to build or test; the generated table is kept in the repository.
//
// Lines (all numbers printed with 17 significant digits):
//   w,ID,w0..w20                     a parameter set
//   s,SEQ,ID,RETENTION,MAXIVL,T,G,S,D,R,IVL
//                                    one review of sequence SEQ under set ID: T days since the
//                                    previous review (0 for the first), grade G 1..4, the state
//                                    after it, the recall probability before it (-1 for the
//                                    first) and the next interval in days
//   m,EASE,INTERVAL,S,D              a state converted from an SM-2 ease and interval (retention 0.9)
//   h,S,D,SHARD_TS,SHARD_RS          same-day "hard" stability of the two reference schedulers
import { createRequire } from 'node:module';
import path from 'node:path';
const require = createRequire(path.join(process.cwd(), 'package.json'));
const { FSRSAlgorithm, generatorParameters, default_w, CLAMP_PARAMETERS } = require('ts-fsrs');
const binding = require('@open-spaced-repetition/binding');

// A small deterministic generator (mulberry32), so that the table is the same on every run.
let seed = 20260527;
function rnd() {
  seed |= 0; seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const f = (x) => Number(x).toPrecision(17);
const out = [];

// Parameter sets: the defaults, then sets drawn around them inside the reference clamps.
const clamps = CLAMP_PARAMETERS(2, true);
const sets = [Array.from(default_w)];
for (let k = 1; k < 20; ++k) {
  sets.push(default_w.map((w, i) => {
    const [lo, hi] = clamps[i];
    const v = w * Math.exp((rnd() - 0.5) * 1.2) + (rnd() - 0.5) * 0.05 * (hi - lo);
    return Math.min(hi, Math.max(lo, v));
  }));
}
sets.forEach((w, id) => out.push(['w', id, ...w.map(f)].join(',')));

const grades = [1, 1, 2, 3, 3, 3, 3, 4];
for (let seq = 0; seq < 1200; ++seq) {
  const id = seq % 3 === 0 ? 0 : 1 + Math.floor(rnd() * (sets.length - 1));
  const retention = [0.9, 0.7, 0.8, 0.85, 0.95, 0.97][Math.floor(rnd() * 6)];
  const maxIvl = [365, 36500, 100][Math.floor(rnd() * 3)];
  const algo = new FSRSAlgorithm(generatorParameters({
    w: sets[id], request_retention: retention, maximum_interval: maxIvl, enable_short_term: true,
  }));
  const n = 2 + Math.floor(rnd() * 14);
  let state = null;
  for (let k = 0; k < n; ++k) {
    const g = grades[Math.floor(rnd() * grades.length)];
    let t = 0;
    if (k > 0) {
      const u = rnd();
      t = u < 0.2 ? 0 : u < 0.5 ? 1 + Math.floor(rnd() * 5) : Math.floor(rnd() * 3 * state.stability + 1);
    }
    const r = state === null ? -1 : algo.forgetting_curve(t, state.stability);
    state = algo.next_state(state, t, g);
    const ivl = algo.next_interval(state.stability, t);
    out.push(['s', seq, id, retention, maxIvl, t, g, f(state.stability), f(state.difficulty), f(r), ivl].join(','));
  }
}

// SM-2 to FSRS conversion as the reference optimiser's library does it.
const rs = new binding.FSRSBinding(Array.from(default_w));
for (const ease of [1.3, 1.7, 2.1, 2.5, 2.8, 3.5]) {
  for (const ivl of [1, 3, 6, 15, 40, 120, 365]) {
    const m = rs.memoryStateFromSM2(ease, ivl, 0.9);
    out.push(['m', ease, ivl, f(m.stability), f(m.difficulty)].join(','));
  }
}

// Same-day "hard" answers, where the two references differ.
const ts = new FSRSAlgorithm(generatorParameters({ w: default_w, enable_short_term: true }));
for (const s of [0.5, 2, 10, 60, 300]) {
  for (const d of [2, 5, 8]) {
    const a = ts.next_state({ stability: s, difficulty: d }, 0, 2).stability;
    const b = rs.nextStates(new binding.BindingMemoryState(s, d), 0.9, 0).hard.memory.stability;
    out.push(['h', s, d, f(a), f(b)].join(','));
  }
}
process.stdout.write(out.join('\n') + '\n');
