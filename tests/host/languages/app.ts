// Typed store.
interface Item { name: string; count?: number }
export class Store<T extends Item> {
	private items: T[] = [];
	add(item: T): void { this.items.push(item); }
	get size(): number { return this.items.length; }
}
type Maybe = Item | undefined;
const s = new Store<Item>(); if (s.size === 0) console.log(null as unknown);
