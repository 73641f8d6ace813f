// How an unquoted YAML scalar in a frontmatter block is read. The table is
// deliberately narrow: only these forms become null, booleans or numbers,
// everything else (dates, yes/no, 1_000, 0X1F, ...) stays the text it is.
// The reader's schema and the writer's quoting rule both use these matchers,
// so a value the writer leaves unquoted is read back exactly as written.

export type PlainScalarValue = string | number | boolean | null;

const NULL_FORMS: ReadonlySet<string> = new Set(["", "~", "null", "Null", "NULL"]);
const TRUE_FORMS: ReadonlySet<string> = new Set(["true", "True", "TRUE"]);
const FALSE_FORMS: ReadonlySet<string> = new Set(["false", "False", "FALSE"]);

const INTEGER_FORM = /^[-+]?(?:0x[0-9a-fA-F]+|0o[0-7]+|0b[01]+|[0-9]+)$/;
// A signed number may not start with its dot: "-.5" stays text.
const DECIMAL_FORM = /^(?:[-+]?[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][-+]?[0-9]+)?$/;
const INFINITY_FORM = /^[-+]?\.(?:inf|Inf|INF)$/;
const NAN_FORM = /^\.(?:nan|NaN|NAN)$/;

export function isPlainNull(text: string): boolean {
  return NULL_FORMS.has(text);
}

export function plainBoolean(text: string): boolean | undefined {
  if (TRUE_FORMS.has(text)) return true;
  if (FALSE_FORMS.has(text)) return false;
  return undefined;
}

/** Decimal, 0x, 0o or 0b digits with an optional sign; undefined when not one or too large for a double. */
export function plainInteger(text: string): number | undefined {
  if (!INTEGER_FORM.test(text)) return undefined;
  const negative = text.startsWith("-");
  const unsigned = /^[-+]/.test(text) ? text.slice(1) : text;
  // Number() reads "007" as 7 and the lower-case radix prefixes exactly, but
  // not with a sign in front, so the sign is applied afterwards.
  const magnitude = Number(unsigned);
  return Number.isFinite(magnitude) ? (negative ? -magnitude : magnitude) : undefined;
}

/** Fractions, exponents, .inf and .nan; a finite form that overflows (1e999) is no number. */
export function plainFloat(text: string): number | undefined {
  if (INFINITY_FORM.test(text)) return text.startsWith("-") ? -Infinity : Infinity;
  if (NAN_FORM.test(text)) return NaN;
  if (!DECIMAL_FORM.test(text)) return undefined;
  const value = Number(text);
  return Number.isFinite(value) ? value : undefined;
}

/** What an unquoted scalar reads as, in the reader's order: null, boolean, integer, float, text. */
export function resolvePlainScalar(text: string): PlainScalarValue {
  if (isPlainNull(text)) return null;
  return plainBoolean(text) ?? plainInteger(text) ?? plainFloat(text) ?? text;
}
