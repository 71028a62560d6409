// Measures the reference optimiser on the splits review_evaluation wrote, beside our fit.
//
// Development time only, from the scratch folder that holds the reference packages (see
// make-table.mjs):
//   node /path/to/evaluate-reference.mjs OUT
// For every OUT/<learner>-fold<k>.json it fits the parameters with the reference optimiser on
// the fold's training sequences, then lets the reference evaluator score both its parameters
// and ours on the fold's test answers. Prints per learner the log loss and RMSE (bins) of both,
// summed over the folds weighted by their test answers.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
const require = createRequire(path.join(process.cwd(), 'package.json'));
const binding = require('@open-spaced-repetition/binding');

const dir = process.argv[2];
const item = (seq) => new binding.FSRSBindingItem(seq.map(([g, t]) => new binding.FSRSBindingReview(g, t)));
const totals = new Map();
for (const file of fs.readdirSync(dir).filter((f) => /-fold\d+\.json$/.test(f)).sort()) {
  const learner = file.replace(/-fold\d+\.json$/, '');
  const data = JSON.parse(fs.readFileSync(path.join(dir, file), 'utf8'));
  const train = [];
  for (const seq of data.train)
    for (let i = 1; i < seq.length; ++i)
      if (seq[i][1] > 0) train.push(item(seq.slice(0, i + 1)));
  const test = data.test.map(item);
  const started = Date.now();
  const reference = await binding.computeParameters(train, { enableShortTerm: true });
  const seconds = (Date.now() - started) / 1000;
  const theirs = new binding.FSRSBinding(reference).evaluate(test);
  const ours = new binding.FSRSBinding(data.ours).evaluate(test);
  const t = totals.get(learner) ?? { n: 0, ref: 0, ours: 0, refRmse: 0, oursRmse: 0, seconds: 0, reviews: 0 };
  t.n += test.length;
  t.ref += theirs.logLoss * test.length;
  t.ours += ours.logLoss * test.length;
  t.refRmse += theirs.rmseBins * test.length;
  t.oursRmse += ours.rmseBins * test.length;
  t.seconds += seconds;
  t.reviews += train.length;
  totals.set(learner, t);
  console.error(`${file}: reference ${theirs.logLoss.toFixed(4)}, ours ${ours.logLoss.toFixed(4)} (${train.length} training answers, ${seconds.toFixed(2)} s)`);
}
console.log('| learner | reference optimiser log loss | our fit log loss | difference | reference RMSE (bins) | our RMSE (bins) |');
console.log('|---|---|---|---|---|---|');
for (const [learner, t] of totals) {
  const ref = t.ref / t.n, ours = t.ours / t.n;
  console.log(`| ${learner} | ${ref.toFixed(4)} | ${ours.toFixed(4)} | ${(100 * (ours - ref) / ref).toFixed(2)} % | ${(t.refRmse / t.n).toFixed(4)} | ${(t.oursRmse / t.n).toFixed(4)} |`);
}
