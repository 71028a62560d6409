// Measures the reference optimiser on the splits review_evaluation wrote, beside our fit.
//
// Development time only, from the scratch folder that holds the reference packages (see
// make-table.mjs):
//   node /path/to/evaluate-reference.mjs OUT
// For every OUT/<learner>-fold<k>.json it fits the parameters with the reference optimiser on
// the fold's training sequences, then lets the reference evaluator score both its parameters
// and ours on the fold's test answers. Prints per learner the log loss and RMSE (bins) of both,
// summed over the folds weighted by their test answers, then every fold on a line of its own.
//
// The reference optimiser needs minutes per fold. Its parameters are kept beside the fold as
// <learner>-fold<k>.reference.json together with a digest of the training sequences, and are
// reused while the training sequences stay the same (they do not depend on our fit), so that
// the comparison can be repeated after a change to our optimiser in seconds. An optional
// second argument, a regular expression, limits the run to the fold files it matches.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
const require = createRequire(path.join(process.cwd(), 'package.json'));
const binding = require('@open-spaced-repetition/binding');

const dir = process.argv[2];
const only = new RegExp(process.argv[3] ?? '.');
const item = (seq) => new binding.FSRSBindingItem(seq.map(([g, t]) => new binding.FSRSBindingReview(g, t)));
const totals = new Map();
const folds = [];
for (const file of fs.readdirSync(dir).filter((f) => /-fold\d+\.json$/.test(f) && only.test(f)).sort()) {
  const learner = file.replace(/-fold\d+\.json$/, '');
  const data = JSON.parse(fs.readFileSync(path.join(dir, file), 'utf8'));
  const train = [];
  for (const seq of data.train)
    for (let i = 1; i < seq.length; ++i)
      if (seq[i][1] > 0) train.push(item(seq.slice(0, i + 1)));
  const test = data.test.map(item);
  const digest = crypto.createHash('sha256').update(JSON.stringify(data.train)).digest('hex');
  const cacheFile = path.join(dir, file.replace(/\.json$/, '.reference.json'));
  const cached = fs.existsSync(cacheFile) ? JSON.parse(fs.readFileSync(cacheFile, 'utf8')) : null;
  let reference, seconds;
  if (cached && cached.digest === digest) {
    ({ parameters: reference, seconds } = cached);
  } else {
    const started = Date.now();
    reference = Array.from(await binding.computeParameters(train, { enableShortTerm: true }));
    seconds = (Date.now() - started) / 1000;
    fs.writeFileSync(cacheFile, JSON.stringify({ digest, parameters: reference, seconds }) + '\n');
  }
  const theirs = new binding.FSRSBinding(reference).evaluate(test);
  const ours = new binding.FSRSBinding(data.ours).evaluate(test);
  folds.push({ learner, fold: file.match(/-fold(\d+)\.json$/)[1], reviews: train.length, ref: theirs.logLoss, ours: ours.logLoss });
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
console.log('');
console.log('| learner | fold | training answers | reference optimiser | our fit | difference |');
console.log('|---|---|---|---|---|---|');
for (const f of folds) {
  const d = (100 * (f.ours - f.ref)) / f.ref;
  console.log(`| ${f.learner} | ${f.fold} | ${f.reviews.toLocaleString('en-US')} | ${f.ref.toFixed(4)} | ${f.ours.toFixed(4)} | ${d >= 0 ? '+' : ''}${d.toFixed(1)} % |`);
}
