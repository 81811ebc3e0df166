// MathJax 3 for the note overview: TeX in, SVG out, no DOM. Bundled by scripts/setup.d/mathjax.sh
// into one script that defines the global ZorvikMath in a plain JavaScript engine.
import { mathjax } from 'mathjax-full/js/mathjax.js';
import { TeX } from 'mathjax-full/js/input/tex.js';
import { SVG } from 'mathjax-full/js/output/svg.js';
import { liteAdaptor } from 'mathjax-full/js/adaptors/liteAdaptor.js';
import { RegisterHTMLHandler } from 'mathjax-full/js/handlers/html.js';
import { AllPackages } from 'mathjax-full/js/input/tex/AllPackages.js';

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const document = mathjax.document('', {
    InputJax: new TeX({ packages: AllPackages.filter((name) => name !== 'bussproofs') }),
    OutputJax: new SVG({ fontCache: 'none' }),
});

// The <svg> element of one formula, as text. A formula with an error comes back drawn as the
// error's message in red, as MathJax draws it.
export function render(tex, display) {
    const node = document.convert(tex, { display: !!display });
    return adaptor.innerHTML(node);
}
