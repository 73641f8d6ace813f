import { createRoot } from "react-dom/client";
import { invoke } from "../documents/host";
import "../assets/tokens.css";
import "../assets/components.css";

function mount(): void {
  const root = document.getElementById("root");
  if (!root) throw new Error("#root not found");
  createRoot(root).render(<div style={{ padding: 24 }}>Velora MD</div>);
}

// Lets automated checks call the host exactly as the page does.
(window as unknown as { veloraInvoke: typeof invoke }).veloraInvoke = invoke;

mount();
