// The generated values a knowledge document carries.

/** A random version-4 UUID as 32 lower-case hexadecimal characters. */
export function newKnowledgeId(): string {
  return crypto.randomUUID().replace(/-/g, "").toLowerCase();
}

/** The current UTC time as "YYYY-MM-DDTHH:MM:SSZ"; the milliseconds are cut, not rounded. */
export function nowTimestamp(): string {
  return `${new Date().toISOString().slice(0, 19)}Z`;
}
